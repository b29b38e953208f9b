// ComCtrls: the common controls the editor dialogs place — tab control, page
// control with its tab sheets, up-down, track bar, tree view, hot-key field
// and header control. Each is a window of our own window manager drawing the
// classic look through device contexts; properties and events are the whole
// interface (no control messages).
#pragma once

#include "platform/win/Controls.h"
#include "platform/win/Menus.h"   // TShortCut

#include <vector>

// --- tab control -----------------------------------------------------------------
using TTabChangingEvent = TClosure<TObject*, bool&>;

// A row of tabs over a raised page frame. Tabs are drawn from TabCount and
// TabCaption, so the page control can show its visible sheets; a click on a
// tab asks OnChanging (which may veto), selects it and fires OnChange.
// Selecting from code fires nothing.
class TCustomTabControl : public TCustomControl {
    KW_CLASS(TCustomTabControl, TCustomControl)
public:
    explicit TCustomTabControl(TComponent* AOwner);
    // The area inside the page frame (client coordinates).
    TRect DisplayRect() const;
    void AdjustClientRect(TRect& Rect) override;
    // The tab under a client point, or -1.
    int IndexOfTabAt(int X, int Y) const;
    TRect TabRect(int Index) const;
    bool MultiLine() const { return false; }
    // While the tabs are wider than the control, a pair of left/right arrows
    // at the right end of the row scrolls them; tabs before the first shown
    // one are not drawn. Empty when every tab fits.
    TRect ScrollArrowsRect() const;
    int FirstShownTab() const;

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    virtual int TabCount() const = 0;
    virtual AnsiString TabCaption(int Index) const = 0;
    virtual int CurrentTab() const = 0;
    virtual bool TabHighlighted(int Index) const { return false; }
    // Makes the tab current (no events).
    virtual void SelectTab(int Index) = 0;
    virtual bool CanChange();
    virtual void Change();
    // The user's choice of a tab: OnChanging may refuse; true when it changed.
    bool UserSelectTab(int Index);
    int TabHeight() const;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;
    void TabsChanged();
    // Scrolls the row so that the tab is shown whole (as far as it can be).
    void ShowTab(int Index);

private:
    int TabWidth(int Index) const;
    int TabsWidth(int From) const;
    int LastFirstTab() const;
    int FFirstTab = 0;
};

// Tabs from a string list (refilled at run time) and the selected TabIndex.
class TTabControl : public TCustomTabControl {
    KW_CLASS(TTabControl, TCustomTabControl)
public:
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;
    TStrings* Tabs() const { return FTabs; }
    void SetTabs(TStrings* v);
    int TabIndex() const { return FTabIndex; }
    // -1 for none; an index out of range is ignored.
    void SetTabIndex(int v);

protected:
    int TabCount() const override;
    AnsiString TabCaption(int Index) const override;
    int CurrentTab() const override { return FTabIndex; }
    void SelectTab(int Index) override { SetTabIndex(Index); }

private:
    void TabsListChanged(TObject*);
    TStrings* FTabs;
    int FTabIndex = -1;
};

// --- page control ----------------------------------------------------------------
class TPageControl;

// A page of a page control: it fills the page frame while it is active. Its
// controls are freed with it.
class TTabSheet : public TCustomControl {
    KW_CLASS(TTabSheet, TCustomControl)
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    // Moves the sheet (with its controls) to another page control, at the end.
    void SetPageControl(TPageControl* v);
    // The place among all sheets of the page control (-1 without one).
    int PageIndex() const;
    void SetPageIndex(int v);
    // The place among the visible tabs (-1 when the tab is hidden).
    int TabIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool v);
    // The tab drawn in the highlight colours.
    bool Highlighted() const { return FHighlighted; }
    void SetHighlighted(bool v);
    void SetParentComponent(TComponent* Value) override;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    bool FHighlighted = false;
};

class TPageControl : public TCustomTabControl {
    KW_CLASS(TPageControl, TCustomTabControl)
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    // Setting fires nothing; a sheet of another page control is ignored.
    void SetActivePage(TTabSheet* v);
    int ActivePageIndex() const;
    void SetActivePageIndex(int v);
    // The next (or previous) sheet after CurPage, wrapping; with CheckTabVisible
    // only sheets whose tab shows. Null when there is none.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    // Moves to the next visible tab as the user would (OnChanging, OnChange).
    void SelectNextPage(bool GoForward);
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    int TabCount() const override;
    AnsiString TabCaption(int Index) const override;
    int CurrentTab() const override;
    bool TabHighlighted(int Index) const override;
    void SelectTab(int Index) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page, int Index);
    void RemovePage(TTabSheet* Page);
    void PagesChanged();
    void PlaceSheets();
    std::vector<TTabSheet*> VisibleSheets() const;
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

// --- up-down -------------------------------------------------------------------
enum TUDOrientation { udHorizontal, udVertical };
KW_ENUM_INFO(TUDOrientation, udHorizontal, udVertical)
enum TUDBtnType { btNext, btPrev };
KW_ENUM_INFO(TUDBtnType, btNext, btPrev)
enum TUDAlignButton { udLeft, udRight };
KW_ENUM_INFO(TUDAlignButton, udLeft, udRight)
using TUDClickEvent = TClosure<TObject*, TUDBtnType>;
using TUDChangingEvent = TClosure<TObject*, bool&>;

// Two arrow buttons stepping Position by Increment between Min and Max
// (wrapping round with Wrap). With an Associate (an edit) every change of
// Position rewrites the edit's text, with "," between thousands when
// Thousands is on; an empty edit stays empty until the user steps, and a
// user step starts from the number the edit shows. A held button repeats:
// first after 400 ms, then every 100 ms.
class TCustomUpDown : public TCustomControl {
    KW_CLASS(TCustomUpDown, TCustomControl)
public:
    explicit TCustomUpDown(TComponent* AOwner);
    ~TCustomUpDown() override;
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* v);
    int Min() const { return FMin; }
    void SetMin(int v);
    int Max() const { return FMax; }
    void SetMax(int v);
    int Increment() const { return FIncrement; }
    void SetIncrement(int v) { FIncrement = v; }
    int Position() const { return FPosition; }
    void SetPosition(int v);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool v) { FWrap = v; }
    bool Thousands() const { return FThousands; }
    void SetThousands(bool v);
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool v) { FArrowKeys = v; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation v);
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton v) { FAlignButton = v; }
    // The text the associate shows for a position.
    AnsiString PositionText(int Value) const;
    // The whole number the associate's text reads as ("," between thousands
    // allowed), when it lies within Min..Max; false for any other text.
    bool AssociateValue(int& Value) const;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    virtual bool CanChange();
    virtual void DoClick(TUDBtnType Button);
    // One step as the user makes it (OnChanging, the move, the edit, OnClick).
    void Step(TUDBtnType Button);

private:
    void UpdateAssociate(bool FromUser, bool KeepTyped = false);
    void StopRepeat();
    void AssociateKeyDown(TMessage& Message);
    TUDBtnType ButtonAt(int X, int Y) const;
    TWinControl* FAssociate = nullptr;
    std::function<void(TMessage&)> FAssociateOldProc;
    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    int FPosition = 0;
    bool FWrap = false;
    bool FThousands = true;
    bool FArrowKeys = true;
    TUDOrientation FOrientation = udVertical;
    TUDAlignButton FAlignButton = udRight;
    int FPressed = -1;          // the held button (TUDBtnType) or -1
    bool FRepeating = false;
};

class TUpDown : public TCustomUpDown {
    KW_CLASS(TUpDown, TCustomUpDown)
public:
    explicit TUpDown(TComponent* AOwner) : TCustomUpDown(AOwner) {}
};

// --- track bar -----------------------------------------------------------------
enum TTrackBarOrientation { trHorizontal, trVertical };
KW_ENUM_INFO(TTrackBarOrientation, trHorizontal, trVertical)
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
KW_ENUM_INFO(TTickMark, tmBottomRight, tmTopLeft, tmBoth)
enum TTickStyle { tsNone, tsAuto, tsManual };
KW_ENUM_INFO(TTickStyle, tsNone, tsAuto, tsManual)

// A thumb sliding in a sunken channel between Min and Max. Position changes
// (from code, keys or mouse) fire OnChange once per change. Arrow keys move by
// LineSize, Page keys and clicks beside the thumb by PageSize, Home and End
// to the ends; the thumb can be dragged. Ticks every Frequency positions.
class TTrackBar : public TCustomControl {
    KW_CLASS(TTrackBar, TCustomControl)
public:
    explicit TTrackBar(TComponent* AOwner);
    int Min() const { return FMin; }
    void SetMin(int v);
    int Max() const { return FMax; }
    void SetMax(int v);
    int Position() const { return FPosition; }
    void SetPosition(int v);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int v) { FPageSize = v; }
    int LineSize() const { return FLineSize; }
    void SetLineSize(int v) { FLineSize = v; }
    int Frequency() const { return FFrequency; }
    void SetFrequency(int v);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation v);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark v);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle v);
    // The thumb's rectangle and the channel's (client coordinates).
    TRect ThumbRect() const;
    TRect ChannelRect() const;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;
    void Changed() override;

private:
    int PixelOf(int Value) const;      // along the channel
    int ValueAt(int Pixel) const;
    bool Horizontal() const { return FOrientation == trHorizontal; }
    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FPageSize = 2;
    int FLineSize = 1;
    int FFrequency = 1;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
    bool FDragging = false;
    int FDragOffset = 0;
};

// --- tree view -------------------------------------------------------------------
class TTreeNodes;
class TCustomTreeView;

// A node of a tree view: text, an untyped Data pointer the program owns, and
// children it owns. Count and Item are its direct children.
class TTreeNode : public TPersistent {
    KW_CLASS(TTreeNode, TPersistent)
public:
    explicit TTreeNode(TTreeNodes* AOwner);
    ~TTreeNode() override;
    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;
    const AnsiString& Text() const { return FText; }
    void SetText(const AnsiString& v);
    void* Data() const { return FData; }
    void SetData(void* v) { FData = v; }
    TTreeNode* Parent() const { return FParent; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TTreeNode* Item(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    bool HasChildren() const { return !FItems.empty(); }
    int Level() const;
    // The place among its siblings.
    int Index() const;
    // The place in the whole tree, counted depth-first.
    int AbsoluteIndex() const;
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool v);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const { return Selected(); }
    // Whether all its ancestors are expanded.
    bool IsVisible() const;
    void MakeVisible();
    TTreeNode* getFirstChild() const { return FItems.empty() ? nullptr : FItems.front(); }
    TTreeNode* GetLastChild() const { return FItems.empty() ? nullptr : FItems.back(); }
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next node depth-first (children, then siblings, then the parents' siblings).
    TTreeNode* GetNext() const;
    // The next node with all its ancestors expanded.
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    void Delete();
    void DeleteChildren();
    // Starts editing the node's text in place (refused when read-only).
    bool EditText();

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr;
    std::vector<TTreeNode*> FItems;
    AnsiString FText;
    void* FData = nullptr;
    bool FExpanded = false;
};

// All nodes of a tree view. Add appends a sibling of Sibling (a root for
// null); AddChild appends under Parent; Insert places before Sibling.
// Count and Item run over every node depth-first.
class TTreeNodes : public TPersistent {
    KW_CLASS(TTreeNodes, TPersistent)
public:
    explicit TTreeNodes(TCustomTreeView* AOwner);
    ~TTreeNodes() override;
    TCustomTreeView* Owner() const { return FOwner; }
    TTreeNode* Add(TTreeNode* Sibling, const AnsiString& S) { return AddObject(Sibling, S, nullptr); }
    TTreeNode* AddObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr);
    TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& S) { return AddChildObject(Parent, S, nullptr); }
    TTreeNode* AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Ptr);
    TTreeNode* AddFirst(TTreeNode* Sibling, const AnsiString& S);
    TTreeNode* Insert(TTreeNode* Sibling, const AnsiString& S) { return InsertObject(Sibling, S, nullptr); }
    TTreeNode* InsertObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr);
    void Delete(TTreeNode* Node);
    void Clear();
    int Count() const;
    TTreeNode* Item(int Index) const;
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* InsertAt(TTreeNode* Parent, int Index, const AnsiString& S, void* Ptr);
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* Parent) { return Parent ? Parent->FItems : FRoots; }
    void Changed();
    TCustomTreeView* FOwner;
    std::vector<TTreeNode*> FRoots;
    int FUpdateCount = 0;
};

using TTVChangedEvent = TClosure<TObject*, TTreeNode*>;
using TTVChangingEvent = TClosure<TObject*, TTreeNode*, bool&>;
using TTVExpandedEvent = TClosure<TObject*, TTreeNode*>;
using TTVEditedEvent = TClosure<TObject*, TTreeNode*, AnsiString&>;

class TEdit;

// Nodes in rows, indented by level, with dotted lines and +/- buttons.
// Selecting (by mouse, keys or from code) asks OnChanging and fires OnChange.
// A click on a button or a double click on a node expands or collapses it.
// F2 edits the selected node's text unless ReadOnly; Enter ends the edit
// through OnEdited, Escape drops it.
class TCustomTreeView : public TCustomControl {
    KW_CLASS(TCustomTreeView, TCustomControl)
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;
    TTreeNodes* Items() const { return FItems; }
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* v);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool v);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool v);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool v);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool v);
    int Indent() const { return FIndent; }
    void SetIndent(int v);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    int ItemHeight() const;
    // The first row shown (scrolled by the keys to keep the selection in view).
    TTreeNode* TopItem() const { return FTopItem; }
    void SetTopItem(TTreeNode* v);
    // The node on a client point's row, or null; the rectangles of its row, text and button.
    TTreeNode* GetNodeAt(int X, int Y) const;
    TRect NodeTextRect(TTreeNode* Node) const;
    TRect NodeButtonRect(TTreeNode* Node) const;
    bool IsEditing() const { return FEditor != nullptr; }
    void EndEdit(bool Cancel);
    void FullExpand();
    void FullCollapse();

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandedEvent OnDeletion;
    TTVExpandedEvent OnExpanded;
    TTVExpandedEvent OnCollapsed;
    TTVEditedEvent OnEdited;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    virtual bool CanChange(TTreeNode* Node);
    virtual void Change(TTreeNode* Node);
    virtual void Delete(TTreeNode* Node);

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    // The rows shown from the top item on.
    int RowOf(TTreeNode* Node) const;
    int VisibleRows() const;
    void NodeRemoving(TTreeNode* Node);
    void NodesChanged();
    // The vertical scroll bar follows the rows that can be shown.
    void UpdateScrollBar();
    void ScrollToRow(int Row);
    void VScroll(int Request);
    void BeginEdit(TTreeNode* Node);
    void EditorKey(TMessage& Message);
    void DrawNode(TCanvas* Canvas, TTreeNode* Node, int Y);
    TTreeNodes* FItems;
    TTreeNode* FSelected = nullptr;
    TTreeNode* FTopItem = nullptr;
    TTreeNode* FEditing = nullptr;
    TEdit* FEditor = nullptr;
    std::function<void(TMessage&)> FEditorOldProc;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    bool FShowButtons = true;
    int FIndent = 19;
    TBorderStyle FBorderStyle = bsSingle;
};

class TTreeView : public TCustomTreeView {
    KW_CLASS(TTreeView, TCustomTreeView)
public:
    explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};

// --- hot-key field ---------------------------------------------------------------
enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
KW_ENUM_INFO(THKModifier, hkShift, hkCtrl, hkAlt, hkExt)
using THKModifiers = TSet<THKModifier>;
enum THKInvalidKey { hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt };
KW_ENUM_INFO(THKInvalidKey, hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt)
using THKInvalidKeys = TSet<THKInvalidKey>;

// An edit-like field that records a key combination while it is pressed and
// shows it as text ("Ctrl+Shift+K", modifiers in the order Ctrl, Shift, Alt;
// "None" when empty). HotKey is the combination as a shortcut (key in the
// low byte, scShift/scCtrl/scAlt above).
// The rules: each combination of modifiers (hcNone for none, hcShift for
// Shift alone, ..., hcShiftCtrlAlt for all three) listed in InvalidKeys is not
// accepted as typed: a key pressed with it gets the modifiers of Modifiers
// instead. By default a key alone or with Shift alone becomes Alt+key.
// Held modifiers show as "Ctrl+Shift+" until a key comes; released without a
// key, or Backspace or Delete pressed alone, the field is emptied.
class TCustomHotKey : public TCustomControl {
    KW_CLASS(TCustomHotKey, TCustomControl)
public:
    explicit TCustomHotKey(TComponent* AOwner);
    TShortCut HotKey() const { return FHotKey; }
    void SetHotKey(TShortCut v);
    THKModifiers Modifiers() const { return FModifiers; }
    void SetModifiers(THKModifiers v) { FModifiers = v; }
    THKInvalidKeys InvalidKeys() const { return FInvalidKeys; }
    void SetInvalidKeys(THKInvalidKeys v) { FInvalidKeys = v; }
    // What the field shows.
    AnsiString HotKeyText() const;
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    void KeyEvent(Word Key, bool Down);
    TShortCut FHotKey;
    THKModifiers FModifiers = THKModifiers{hkAlt};
    THKInvalidKeys FInvalidKeys = THKInvalidKeys{hcNone, hcShift};
    TShortCut FHeld = 0;      // modifiers held while no key has come yet
    bool FRecording = false;
};

class THotKey : public TCustomHotKey {
    KW_CLASS(THotKey, TCustomHotKey)
public:
    explicit THotKey(TComponent* AOwner) : TCustomHotKey(AOwner) {}
};

// --- header control --------------------------------------------------------------
class THeaderControl;

// One section of a header control: its caption and width (at least MinWidth,
// at most MaxWidth when that is set).
class THeaderSection : public TCollectionItem {
    KW_CLASS(THeaderSection, TCollectionItem)
public:
    explicit THeaderSection(TCollection* Collection);
    const AnsiString& Text() const { return FText; }
    void SetText(const AnsiString& v);
    int Width() const { return FWidth; }
    void SetWidth(int v);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int v);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    // Client x of its left and right edges.
    int Left() const;
    int Right() const { return Left() + FWidth; }

private:
    AnsiString FText;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 10000;
    TAlignment FAlignment = taLeftJustify;
};

class THeaderSections : public TOwnedCollection {
    KW_CLASS(THeaderSections, TOwnedCollection)
public:
    explicit THeaderSections(THeaderControl* AOwner);
    THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
    THeaderSection* Items(int Index) const { return static_cast<THeaderSection*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    THeaderControl* FHeader;
};

using TSectionNotifyEvent = TClosure<THeaderControl*, THeaderSection*>;

// A row of raised sections; dragging the line at a section's right edge
// resizes it, and OnSectionResize follows each change the user makes.
class THeaderControl : public TCustomControl {
    KW_CLASS(THeaderControl, TCustomControl)
public:
    explicit THeaderControl(TComponent* AOwner);
    ~THeaderControl() override;
    THeaderSections* Sections() const { return FSections; }
    void SetSections(THeaderSections* v) { FSections->Assign(v); }
    // The section whose right edge is within a few pixels of X, or -1.
    int DividerAt(int X) const;
    TSectionNotifyEvent OnSectionResize;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void SectionResize(THeaderSection* Section);

private:
    THeaderSections* FSections;
    int FSizing = -1;       // the section being resized
    int FSizeOffset = 0;    // from the press to the section's right edge
};
