// KwTabs: the library's tab controls: the data of one tab and the caches the
// drawing shares, the tab control base (tabs in one scrolled row or in several
// rows along any side, five shapes, a card under them), the page control with
// its tab sheets, and the tab control whose tabs are collection items.
#pragma once

#include "controls/KwCommon.h"
#include "platform/gdi/ImgList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Controls.h"

#include <memory>
#include <vector>

// Keeps a list of tab records, lays them out, draws them and handles their selection, with
// descendants supplying what the tabs stand for. A changed property either marks the layout as out
// of date or only asks for a repaint, and the layout is worked out again before it is next needed.
// The page control fills the records from its sheets, the collection control from its items; both
// override the hooks for closing and moving the active tab so that sheets or items follow the
// strip. The selection is an index into the shared record list, -1 meaning no tab. The scroller,
// close and menu buttons are child controls that report clicks through events, for which the tab
// control has handlers.
class EKwTabControlError : public Exception {
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// One tab as layout and drawing see it.
class TKwTabData : public TPersistent {
    // The two names repeat the class and its base from the line above, so a change of base class
    // has to be made in both places.
    KW_CLASS(TKwTabData, TPersistent)
public:
    TKwTabData() = default;
    // Sheets and collection items can serve as the source too: by the TPersistent convention a
    // source the destination does not know fills it through its own AssignTo, which both of those
    // classes override for tab data.
    void Assign(TPersistent* Source) override;

    AnsiString Caption;
    TColor Color = clBtnFace;
    // Image index for the disabled state, kept apart from ImageIndex. -1 is no position in an
    // image list, so a new record names no image for either state.
    int DisabledIndex = -1;
    bool Enabled = true;
    AnsiString Hint;
    int ImageIndex = -1;
    TRect RawRect;
    bool Visible = true;
    int Row = 0;
};

// Holds plain pointers, so an entry has to stay alive for as long as it is listed. First and Last
// answer nullptr on an empty list, while Items raises for a wrong index; callers must not treat
// the two the same way.
class TKwTabDataList : public TPersistent {
    KW_CLASS(TKwTabDataList, TPersistent)
public:
    TKwTabDataList() = default;
    ~TKwTabDataList() override { Clear(); }
    void Assign(TPersistent* Source) override;

    int Add(TKwTabData* Data);
    void Insert(int Index, TKwTabData* Data);
    void Delete(int Index);
    // The record's former index, or -1 when it is not in the list.
    int Remove(TKwTabData* Data);
    int IndexOf(TKwTabData* Data) const;
    TKwTabData* First() const { return FItems.empty() ? nullptr : FItems.front(); }
    TKwTabData* Last() const { return FItems.empty() ? nullptr : FItems.back(); }
    void Move(int CurIndex, int NewIndex);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // A bad index raises std::out_of_range through at(). That includes -1, which the cast turns
    // into a huge unsigned number, so passing an unset tab index here ends in an exception and not
    // in a nullptr.
    virtual TKwTabData* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    virtual void SetItems(int Index, TKwTabData* Data);

private:
    std::vector<TKwTabData*> FItems;
};

// The two colour classes below keep only a pointer to the control, for which this declaration is
// enough. Their code that calls the control has to stay where the full class is known, so it
// cannot be written inline here.
class TKwCustomTabControl;

// The colours of the tabs apart from their text. The control holds one of these for its whole life
// and hands itself in as Owner; an object made without an owner is allowed by the default
// argument, so FOwner can be nullptr.
class TKwTabColors : public TPersistent {
    KW_CLASS(TKwTabColors, TPersistent)
public:
    explicit TKwTabColors(TKwCustomTabControl* Owner = nullptr) : FOwner(Owner) {}
    void Assign(TPersistent* Source) override;
    TColor HighlightBar() const { return FHighlightBar; }
    void SetHighlightBar(TColor Value) { Set(FHighlightBar, Value); }
    TColor Shadow() const { return FShadow; }
    void SetShadow(TColor Value) { Set(FShadow, Value); }
    TColor Unselected() const { return FUnselected; }
    void SetUnselected(TColor Value) { Set(FUnselected, Value); }

private:
    // The setters hand in their field by reference, which leaves one place for storing a colour
    // and dealing with the owner. A new colour should go through here as well, not be written to
    // its field directly.
    void Set(TColor& Field, TColor Value);
    TKwCustomTabControl* FOwner;
    TColor FHighlightBar = clHighlight;
    TColor FShadow = clBtnFace;
    TColor FUnselected = clWindow;
};

// Text colours, built like TKwTabColors. A disabled caption has two colours, a highlight and a
// shadow, matching the two disabled values of TKwTextStyle; selected and unselected captions have
// one each.
class TKwTextColors : public TPersistent {
    KW_CLASS(TKwTextColors, TPersistent)
public:
    explicit TKwTextColors(TKwCustomTabControl* Owner = nullptr) : FOwner(Owner) {}
    void Assign(TPersistent* Source) override;
    TColor DisabledHighlight() const { return FDisabledHighlight; }
    void SetDisabledHighlight(TColor Value) { Set(FDisabledHighlight, Value); }
    TColor DisabledShadow() const { return FDisabledShadow; }
    void SetDisabledShadow(TColor Value) { Set(FDisabledShadow, Value); }
    TColor Selected() const { return FSelected; }
    void SetSelected(TColor Value) { Set(FSelected, Value); }
    TColor Unselected() const { return FUnselected; }
    void SetUnselected(TColor Value) { Set(FUnselected, Value); }

private:
    void Set(TColor& Field, TColor Value);
    TKwCustomTabControl* FOwner;
    TColor FDisabledHighlight = clBtnHighlight;
    TColor FDisabledShadow = clBtnShadow;
    TColor FSelected = clBtnText;
    TColor FUnselected = clBtnText;
};

// Window regions of tab shapes by their rectangle, most recent first.
class TKwTabRegionCache : public TObject {
public:
    TKwTabRegionCache() = default;
    ~TKwTabRegionCache() override { Clear(); }
    // Being const, the search cannot reorder the entries: a hit moves to the front only when Add
    // is called with the same rectangle. The region returned still belongs to the cache and must
    // not be deleted by the caller.
    HRGN Find(const TRect& Rect) const;
    // Takes over Region for a new rectangle; a known rectangle moves to the
    // front and keeps its region, and the region offered is deleted.
    void Add(const TRect& Rect, HRGN Region);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return FCapacity; }
    void SetCapacity(int Value);

private:
    // Copying an entry copies the handle and not the region, and dropping an entry from the vector
    // does not delete the region either. Edges of -1 keep a fresh entry from looking like the
    // empty rectangle 0, 0, 0, 0.
    struct TEntry {
        TRect TabRect{-1, -1, -1, -1};
        HRGN TabRegion = nullptr;
    };
    // The entry has no destructor of its own, so its region has to be released explicitly before
    // the entry leaves the vector; otherwise the GDI handle is lost.
    void Free(TEntry& e);
    std::vector<TEntry> FItems;
    // Starts at 1, which is room for the region of a single rectangle.
    int FCapacity = 1;
};

// Remembers measured text sizes. The key is the text alone, without the font, so the entries hold
// for one font only and have to be cleared before texts are measured in another.
class TKwTextExtentCache : public TObject {
public:
    // The result tells whether the text was known; Extent is to be used only when it is true.
    bool Find(const AnsiString& Text, TSize& Extent) const;
    void Add(const AnsiString& Text, const TSize& Extent);
    // Emptying the vector is enough here, since a size owns no system handle, unlike the entries
    // of the region cache.
    void Clear() { FItems.clear(); }

private:
    std::vector<std::pair<AnsiString, TSize>> FItems;
};

bool IsNullRect(const TRect& R);
// Changes the rectangle in place. Edges in the wrong order matter because Windows' PtInRect finds
// no point in a rectangle such as 10, 0, 4, 8, whose right edge lies before its left.
void NormalizeRect(TRect& R);
// Takes the rectangle as const, so the caller's edges stay in the order they had, unlike with
// NormalizeRect.
bool PtInNormalizedRect(const TRect& R, TPoint P);

// ---------------------------------------------------------------------------
enum TKwTabStyle : std::uint8_t { tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant };
// The values are listed a second time by hand, so one added to the enum has to be added here too.
// The enums are unscoped and share one namespace: tsCutCorner, tsStandard and tsSelected come from
// three different enums, and a name used twice would not compile.
KW_ENUM_INFO(TKwTabStyle, tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant)
enum TKwTabOrientation : std::uint8_t { toTop, toLeft, toBottom, toRight };
KW_ENUM_INFO(TKwTabOrientation, toTop, toLeft, toBottom, toRight)
enum TKwTabSequence : std::uint8_t { tsStandard, tsReverse };
KW_ENUM_INFO(TKwTabSequence, tsStandard, tsReverse)
enum TKwTabHotTrackStyle : std::uint8_t { htsTab, htsText };
KW_ENUM_INFO(TKwTabHotTrackStyle, htsTab, htsText)
enum TKwImagePosition : std::uint8_t { ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch };
KW_ENUM_INFO(TKwImagePosition, ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch)
enum TKwHorizontalAlignment : std::uint8_t { haLeft, haCenter, haRight };
KW_ENUM_INFO(TKwHorizontalAlignment, haLeft, haCenter, haRight)
enum TKwVerticalAlignment : std::uint8_t { vaTop, vaCenter, vaBottom };
KW_ENUM_INFO(TKwVerticalAlignment, vaTop, vaCenter, vaBottom)

using TKwTabChangingEvent = TClosure<TObject*, int, bool&>;
using TKwTabCloseEvent = TClosure<TObject*, bool&>;
using TKwTabOrderChangeEvent = TClosure<TObject*, int, int>;
using TKwPaintBackgroundEvent = TClosure<TObject*, TCanvas*, TRect, bool&>;
using TKwPaintTabBackgroundEvent = TClosure<TObject*, TCanvas*, int, TRect, bool&>;
using TKwPaintCardBackgroundEvent = TClosure<TObject*, TCanvas*, int, TRect, bool&>;
enum TKwTextStyle : std::uint8_t { tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow };
KW_ENUM_INFO(TKwTextStyle, tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow)
using TKwGetTextColorEvent = TClosure<TObject*, int, TKwTextStyle, TColor&, bool&>;

class TKwTabScroller;
class TTimer;
class TKwTabCloseButton;
class TKwTabMenuButton;

// Works on the records in FTabData and knows nothing of the sheets or items behind them;
// descendants refill the records and override the hooks. Property setters fall into two groups:
// those through SetLayout make the layout stale, those through SetLook only repaint. Choosing the
// wrong group for a new property either leaves tabs at their old size or lays them out again for
// nothing.
class TKwCustomTabControl : public TCustomControl {
    KW_CLASS(TKwCustomTabControl, TCustomControl)
public:
    explicit TKwCustomTabControl(TComponent* AOwner);
    ~TKwCustomTabControl() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;

    // Layout (computed lazily before a paint, or on demand).
    void CheckCalcNeeded();
    // Replaces the results kept in the layout fields. Code that needs current values should call
    // CheckCalcNeeded, which goes by the stale flag, and not this method directly.
    virtual void CalcMetrics();
    void Rebuild() { SetCalcNeeded(true); }
    bool CalcNeeded() const { return FCalcNeeded; }
    // Rebuild comes through here, and with it each change made by SetLayout, so an override sees
    // those requests for a new layout.
    virtual void SetCalcNeeded(bool Value);
    virtual void InvalidateControl();
    // This getter and the next ones for the rows, the first tab and the scroller read stored
    // results and do not start a layout. After a layout property has changed they still show the
    // old values until CheckCalcNeeded has run; before the first layout they give 0, 1, 0 and
    // false.
    int FixedDimension() const { return FFixedDimension; }
    int RowExtent() const { return FRowExtent; }
    // The layout counts the rows; setting it only stores.
    virtual void SetRowExtent(int v) { FRowExtent = v; }
    int FirstTabInView() const { return FFirstTabInView; }
    bool ScrollerNeeded() const { return FScrollerNeeded; }
    int IndexHeight() const;
    TRect IndexRect() const;
    int IndexWidth() const;
    TRect WholeRect() const;
    TRect CalcMappedCardRect(int Row) const;
    TRect GetDisplayRect() const;
    // The rectangle before mapping. Layout works in this frame, and CalcMapRect turns the result
    // into mapped coordinates.
    TRect CalcTabRect(int Index) const;
    TPoint CalcMapPoint(TPoint P) const;
    TRect CalcMapRect(const TRect& R) const;
    // Maps the result of CalcTabRect once. Passing the answer to CalcMapRect again would map it
    // twice, so keep track of which of the two frames a rectangle is in.
    TRect CalcMappedTabRect(int Index) const { return CalcMapRect(CalcTabRect(Index)); }
    std::vector<TPoint> CalcTabRegionPts(int Index) const;
    std::vector<TPoint> CalcMappedTabRegionPts(int Index) const;
    // The tab's shape as a region, from the region cache (which owns it); no
    // region for a shape of fewer than 3 points.
    HRGN CalcTabRegion(int Index, const TRect& Mapped);
    TRect CalcTabFaceRect(TRect F) const;

    // Drawing: the off-screen picture of the last paint and the line commands
    // of the last tab or card outlined (code, then x and y from code 2 on).
    TBitmap* PaintBuffer() const { return FPaintBuffer.get(); }
    // A reference to the live list, not a copy. Outlining another tab or card changes what it
    // shows, so copy the list before comparing two outlines.
    const std::vector<int>& DrawCommands() const { return FDrawCommands; }
    // This and CalcCardDrawCommands write to the same list, so the outline of one tab or card has
    // to be used up before the next is worked out.
    void CalcTabDrawCommands(int Index);
    void CalcCardDrawCommands(int Row);
    int HotTabIndex() const { return FHotTabIndex; }
    void StopHotTracking();
    void CancelHotTrackTimer();

    // Tab dragging: the tab pressed last, the tab under a drag and the
    // indicator shown for it (inverted in our own window: drawn twice, gone).
    bool AllowTabDragging = false;
    // The three results about dragging start as -1, -1 and false, so -1 has to be tested for
    // before one of them is used as a tab index.
    int MouseDownTab() const { return FMouseDownTab; }
    int DragTargetTab() const { return FDragTargetTab; }
    bool MoveIndicatorShown() const { return FMoveIndicatorShown; }
    TRect MoveIndicatorRect() const { return FMoveIndicatorRect; }
    TRect CalcMoveIndicatorRect(int Target) const;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    bool TabInView(int Index) const;
    int GetFirstVisible() const;
    int GetLastVisible() const;
    int GetTabOffset(int Value) const;
    void SetMeasuringFont(TCanvas* Canvas) const;
    TSize CalcTextExtent(const AnsiString& Text) const;

    // The scroller, close and menu buttons at the end of the strip: made on
    // first need, placed before each paint and on alignment.
    int GetScrollerSize() const;
    int GetCloseButtonSize() const;
    int GetMenuButtonSize() const;
    void AlignScroller();
    void AlignCloseButton();
    void AlignMenuButton();
    void DrawControlButtons();
    // nullptr until the button has been made, as for the other two buttons, so callers have to
    // test the pointer. The button is not the caller's to delete.
    TKwTabScroller* Scroller() const { return FScroller; }
    TKwTabCloseButton* CloseButton() const { return FCloseButton; }
    TKwTabMenuButton* MenuButton() const { return FMenuButton; }
    // Each made once, owned and parented by the control, framed in its flat colour.
    void CreateScroller();
    void CreateCloseButton();
    void CreateMenuButton();
    void ScrollUpRightClickHandler(TObject* Sender);
    void ScrollDownLeftClickHandler(TObject* Sender);
    void CloseButtonClickHandler(TObject* Sender);

    // Selection and input.
    int TabAtPos(int X, int Y);
    bool CanSelectTab(int Index);
    int TabIndex() const { return FTabIndex; }
    // Index counts the records of the strip. In the page control that is a tab and not necessarily
    // the page of the same number; SetActivePageIndex takes the page number.
    virtual void SetTabIndex(int Index);
    void ScrollTabs(bool Forward);
    void CloseActiveTab();
    int TabCount() const { return FTabData->Count(); }
    TKwTabDataList* TabDataList() const { return FTabData.get(); }
    TKwTabRegionCache* RegionCache() const { return FRegionCache.get(); }
    // Tabs whose drawing failed at the last paint (a failure ends the paint,
    // so 1 when one did, else 0).
    int SkippedTabs() const { return FSkippedTabs; }

    // Properties (Rebuild or repaint on change).
    bool AlignTabs() const { return FAlignTabs; }
    // An unchanged value returns early inside SetLayout. Setting false on a new control, where
    // FAlignTabs is already false, therefore causes no new layout.
    void SetAlignTabs(bool v) { SetLayout(FAlignTabs, v); }
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor v);
    bool ParentBackgroundColor() const { return FParentBackgroundColor; }
    // Tells streaming whether the colour has to be saved: one that follows the parent need not be,
    // while a colour of the control's own must.
    bool BackgroundColorStored() const { return !FParentBackgroundColor; }
    void SetParentBackgroundColor(bool v);
    bool BoldCurrentTab() const { return FBoldCurrentTab; }
    // A matter of layout and not only of looks, since bold text can need more room and the tab
    // extents have to be worked out again.
    void SetBoldCurrentTab(bool v) { SetLayout(FBoldCurrentTab, v); }
    int CutCornerSize() const { return FCutCornerSize; }
    void SetCutCornerSize(int v);
    TColor FlatColor() const { return FFlatColor; }
    void SetFlatColor(TColor v);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    void SetFlatColorAdjustment(int v);
    bool HotTrack() const { return FHotTrack; }
    virtual void SetHotTrack(bool v);
    TColor HotTrackColor() const { return FHotTrackColor; }
    // Only the picture depends on this colour, so the tabs are repainted and keep their places.
    virtual void SetHotTrackColor(TColor v) { SetLook(FHotTrackColor, v); }
    TKwHotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
    virtual void SetHotTrackColorType(TKwHotTrackColorType v) { SetLook(FHotTrackColorType, v); }
    TKwTabHotTrackStyle HotTrackStyle() const { return FHotTrackStyle; }
    virtual void SetHotTrackStyle(TKwTabHotTrackStyle v) { SetLook(FHotTrackStyle, v); }
    TKwHorizontalAlignment ImageAlignment() const { return FImageAlignment; }
    virtual void SetImageAlignment(TKwHorizontalAlignment v) { SetLayout(FImageAlignment, v); }
    TKwVerticalAlignment ImageAlignmentVertical() const { return FImageAlignmentVertical; }
    virtual void SetImageAlignmentVertical(TKwVerticalAlignment v) { SetLayout(FImageAlignmentVertical, v); }
    // Every tab hidden or shown (nothing in this class: the tabs belong to the descendants).
    virtual void HideAllTabs() {}
    virtual void ShowAllTabs() {}
    int ImageMargin() const { return FImageMargin; }
    // A negative value is ignored without an error: from the default of 2, SetImageMargin(-1)
    // leaves 2, and SetImageMargin(0) stores 0 and rebuilds. The margin, row indent, row overlap,
    // tab height and tab width setters have the same guard.
    void SetImageMargin(int v) { if (v >= 0) SetLayout(FImageMargin, v); }
    TKwImagePosition ImagePosition() const { return FImagePosition; }
    void SetImagePosition(TKwImagePosition v) { SetLayout(FImagePosition, v); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* v);
    int Margin() const { return FMargin; }
    void SetMargin(int v) { if (v >= 0) SetLayout(FMargin, v); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool v) { SetLayout(FMultiLine, v); }
    int RowIndent() const { return FRowIndent; }
    void SetRowIndent(int v) { if (v >= 0) SetLayout(FRowIndent, v); }
    int RowOverlap() const { return FRowOverlap; }
    void SetRowOverlap(int v) { if (v >= 0) SetLayout(FRowOverlap, v); }
    bool ShowCard() const { return FShowCard; }
    void SetShowCard(bool v) { SetLayout(FShowCard, v); }
    bool ShowCardFrame() const { return FShowCardFrame; }
    void SetShowCardFrame(bool v) { SetLayout(FShowCardFrame, v); }
    bool ShowCloseButton() const { return FShowCloseButton; }
    virtual void SetShowCloseButton(bool v);
    bool ShowFocusRect() const { return FShowFocusRect; }
    // Asks for the repaint with Invalidate itself and not through the virtual InvalidateControl
    // that SetLook uses, so an override of InvalidateControl is not called from here.
    virtual void SetShowFocusRect(bool v) {
        if (v == FShowFocusRect) return;
        FShowFocusRect = v;
        Invalidate();
    }
    bool ShowFullFrame() const { return FShowFullFrame; }
    void SetShowFullFrame(bool v);
    bool ShowMenuButton() const { return FShowMenuButton; }
    virtual void SetShowMenuButton(bool v);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool v);
    bool SoftCorners() const { return FSoftCorners; }
    void SetSoftCorners(bool v) { SetLayout(FSoftCorners, v); }
    TKwTabColors* TabColors() const { return FTabColors.get(); }
    // Copies the colours into the control's own object; the one passed in stays with the caller,
    // and pointers got earlier from TabColors stay good. SetTextColors works the same way.
    void SetTabColors(TKwTabColors* v) { FTabColors->Assign(v); }
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int v) { if (v >= 0) SetLayout(FTabHeight, v); }
    bool TabHints() const { return FTabHints; }
    virtual void SetTabHints(bool v);
    // A plain field: storing a value here neither selects a tab nor repaints.
    int TabIndexDefault = 0;
    TKwTabOrientation TabOrientation() const { return FTabOrientation; }
    void SetTabOrientation(TKwTabOrientation v);
    int TabOverlap() const { return FTabOverlap; }
    // Without the guard against negative values that the sizes around it have, because negative
    // overlaps are valid here: the default itself is -1.
    void SetTabOverlap(int v) { SetLayout(FTabOverlap, v); }
    // Read from the region cache, which is the only place the size is kept, so the two cannot
    // disagree.
    int TabRegionCacheSize() const { return FRegionCache->Capacity(); }
    void SetTabRegionCacheSize(int v);
    TKwTabSequence TabSequence() const { return FTabSequence; }
    void SetTabSequence(TKwTabSequence v) { SetLayout(FTabSequence, v); }
    TKwTabStyle TabStyle() const { return FTabStyle; }
    void SetTabStyle(TKwTabStyle v) { SetLayout(FTabStyle, v); }
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int v) { if (v >= 0) SetLayout(FTabWidth, v); }
    TKwHorizontalAlignment TextAlignment() const { return FTextAlignment; }
    virtual void SetTextAlignment(TKwHorizontalAlignment v) { SetLayout(FTextAlignment, v); }
    TKwVerticalAlignment TextAlignmentVertical() const { return FTextAlignmentVertical; }
    virtual void SetTextAlignmentVertical(TKwVerticalAlignment v) { SetLayout(FTextAlignmentVertical, v); }
    TKwTextColors* TextColors() const { return FTextColors.get(); }
    void SetTextColors(TKwTextColors* v) { FTextColors->Assign(v); }
    TOrientation TextOrientation() const { return FTextOrientation; }
    virtual void SetTextOrientation(TOrientation v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v) { SetLook(FTransparent, v); }
    bool UseColoredTabs() const { return FUseColoredTabs; }
    virtual void SetUseColoredTabs(bool v) { SetLook(FUseColoredTabs, v); }
    bool UseGradients() const { return FUseGradients; }
    void SetUseGradients(bool v) { SetLook(FUseGradients, v); }

    TNotifyEvent OnChange;
    TKwTabChangingEvent OnChanging;
    TKwTabCloseEvent OnClose;
    TNotifyEvent OnTabClick;
    TKwTabOrderChangeEvent OnTabOrderChange;
    TKwPaintBackgroundEvent OnPaintBackground;
    TKwPaintTabBackgroundEvent OnPaintTabBackground;
    TKwPaintCardBackgroundEvent OnPaintCardBackground;
    TKwGetTextColorEvent OnGetTextColor;

protected:
    void CreateParams(TCreateParams& Params) override;
    void DefineProperties(TFiler* Filer) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // AllowChange goes in and comes back changed by the handler. Nothing sets it here, so the
    // caller has to give it a value before the call.
    virtual void Changing(int NewIndex, bool& AllowChange) { OnChanging(this, NewIndex, AllowChange); }
    virtual void Change() { OnChange(this); }
    virtual void PageChange() {}
    virtual void TabClick() { OnTabClick(this); }
    virtual void TabOrderChange(int OldIndex, int NewIndex) { OnTabOrderChange(this, OldIndex, NewIndex); }
    virtual bool CanClose();
    // Empty here because this class does not know what stands behind a tab. The page control and
    // the collection control override it to deal with their sheet or item; ActiveTabMoved is split
    // in the same way.
    virtual void DestroyActiveTab() {}
    virtual void ActiveTabMoved(int) {}
    void MouseMove(TShiftState Shift, int X, int Y) override;
    virtual void PaintBackground(TCanvas* Canvas, const TRect& Rect, bool& Handled);
    virtual void PaintTabBackground(TCanvas* Canvas, int Index, const TRect& Rect, bool& Handled);
    virtual void PaintCardBackground(TCanvas* Canvas, int Row, const TRect& Rect, bool& Handled);
    // The flag comes before the colour here, while TKwGetTextColorEvent has the colour before the
    // flag. Mind the order when passing the arguments on to the event.
    virtual void GetTextColor(int Index, TKwTextStyle Style, bool& Handled, TColor& Color);
    void DrawTabs(TCanvas* Canvas);
    virtual void DrawTab(TCanvas* Canvas, int Index);
    virtual void DrawCard(TCanvas* Canvas, int Row);
    virtual TColor CardColor(int Row) const;
    void DrawTabBackground(TCanvas* Canvas, int Index, const TRect& Rect);
    void DrawTabFace(TCanvas* Canvas, int Index, const TRect& Rect);
    // X and Y are references, so the call can move them. A caller that draws the same text twice,
    // as with a highlight and a shadow, should start the second call from positions it has kept
    // itself.
    void DoTextOut(int& X, int& Y, TColor Color, bool Horizontal, TCanvas* Canvas, const AnsiString& Text);
    // For codes below 2, which stand alone in the list. AddCommand(1) followed by AddCommandPt(2,
    // {10, 4}) leaves 1, 2, 10, 4. A code of 2 or more added without its point would make the
    // reader take the next code for an x.
    void AddCommand(int Code) { FDrawCommands.push_back(Code); }
    // For codes from 2 on. Code, x and y go in together and in this order, since the list has no
    // separators and a reader finds the next command only by counting.
    void AddCommandPt(int Code, TPoint P) {
        FDrawCommands.push_back(Code);
        FDrawCommands.push_back(P.x);
        FDrawCommands.push_back(P.y);
    }
    // Gets no list as a parameter: the outline has to be in FDrawCommands already, put there by
    // CalcTabDrawCommands or CalcCardDrawCommands.
    void ProcessCommands(TCanvas* Canvas);
    virtual void DrawMoveTabIndicator(const TRect& Rect);
    void DoEndDrag(TObject* Target, int X, int Y) override;
    void BringTabToFrontRow(int Tab);
    bool Loading() const;

    // Made before use and kept by the control; TabCount and TabDataList go through it without a
    // test for nullptr.
    std::unique_ptr<TKwTabDataList> FTabData;
    // Position of the selected tab in FTabData, -1 when there is none. When records are inserted,
    // removed or moved it has to be brought in line, or it names another tab.
    int FTabIndex = -1;
    bool FSkipCanSelect = false;

private:
    TKwHorizontalAlignment FImageAlignment = haCenter;
    TKwVerticalAlignment FImageAlignmentVertical = vaCenter;
    TKwHorizontalAlignment FTextAlignment = haCenter;
    TKwVerticalAlignment FTextAlignmentVertical = vaCenter;
    TColor FHotTrackColor = static_cast<TColor>(1350640);
    TKwHotTrackColorType FHotTrackColorType = htctActual;
    TKwTabHotTrackStyle FHotTrackStyle = htsTab;
    bool FShowFocusRect = true;
    // Stores a value that affects sizes or places and marks the layout stale. The comparison comes
    // first so that setting the same value costs nothing. Field and Value must have exactly the
    // same type, or the template does not compile. Private, so descendants change these fields
    // through the public setters.
    template <class V>
    void SetLayout(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        Rebuild();
    }
    // The lighter counterpart of SetLayout, for values that change only how the tabs look: the
    // stored layout stays valid and only a repaint is asked for.
    template <class V>
    void SetLook(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        InvalidateControl();
    }
    int InitialTabOffset() const;
    TSize FaceExtent(int Index) const;
    TSize TabExtentFromFace(TSize Face) const;
    int UsableLength() const;
    bool ScrollerNeededNow() const;
    void AlignRows(int U);
    int ButtonsLength() const;
    // Only declared here, so it can be used just where its body is visible. Code in other units
    // goes through CreateScroller, CreateCloseButton and CreateMenuButton.
    template <class B>
    B* MakeButton();
    TRect ButtonBounds(int AlongOffset, int Along) const;
    void UpdateButtonFrames();
    // A change in the image list repaints but does not mark the layout stale. The parameter is
    // unused and is there for the form of a notify event.
    void ImagesChanged(TObject*) { InvalidateControl(); }

    std::unique_ptr<TKwTabRegionCache> FRegionCache;
    std::unique_ptr<TKwTabColors> FTabColors;
    std::unique_ptr<TKwTextColors> FTextColors;
    std::unique_ptr<TChangeLink> FImageLink;
    // Starts true, so that the first CheckCalcNeeded works out a layout and the starting values of
    // the fields below are not taken for results.
    bool FCalcNeeded = true;
    int FFixedDimension = 0;
    int FRowExtent = 1;
    int FFirstTabInView = 0;
    bool FScrollerNeeded = false;
    int FSkippedTabs = 0;
    std::unique_ptr<TBitmap> FPaintBuffer;
    std::unique_ptr<TFont> FDrawFont;
    std::vector<int> FDrawCommands;
    // -1 while no tab is hot, since 0 is the first tab.
    int FHotTabIndex = -1;
    // The identifier of a Windows timer, 0 while there is none.
    UINT_PTR FHotTrackTimer = 0;
    bool FHotTrack = true;
    bool FTabHints = false;
    bool FHotTrackPaintOnly = false;
    AnsiString FSavedHint;
    // An empty text is a possible hint, so FSavedHint alone cannot show whether a hint has been
    // put aside; this flag does.
    bool FHintReplaced = false;
    void ReplaceHint(const AnsiString& Value);
    bool FPaintedOnce = false;
    void SelectDrawFont(TCanvas* Canvas, bool Bold) const;
    void InvertIndicator(HDC DC, const TRect& Rect) const;
    void HideMoveIndicator();
    void DragScrollTick(TObject*);
    int FMouseDownTab = -1;
    int FDragTargetTab = -1;
    bool FMoveIndicatorShown = false;
    // Has to stay unchanged while the indicator is shown. Inverting restores the pixels only when
    // it is repeated over exactly the same rectangle; after a change in between, the old mark
    // would stay and a new one appear.
    TRect FMoveIndicatorRect;
    TTimer* FDragScrollTimer = nullptr;
    int FDragScrollDelay = 400;
    int FDragScrollInterval = 300;
    void AddShadow(TPoint C1, TPoint C2, TPoint C3);
    TRect FLastDisplayRect;
    // The three buttons are plain pointers because the control owns them as components and frees
    // them that way; a smart pointer would delete them a second time.
    TKwTabScroller* FScroller = nullptr;
    TKwTabCloseButton* FCloseButton = nullptr;
    TKwTabMenuButton* FMenuButton = nullptr;
    bool FShowCloseButton = false;
    bool FShowMenuButton = false;
    bool FMakingButton = false;

    bool FAlignTabs = false;
    TColor FBackgroundColor = clBtnFace;
    bool FParentBackgroundColor = true;
    bool FBoldCurrentTab = false;
    int FCutCornerSize = 6;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 0;
    int FImageMargin = 2;
    TKwImagePosition FImagePosition = ipLeft;
    TCustomImageList* FImages = nullptr;
    int FMargin = 0;
    bool FMultiLine = false;
    int FRowIndent = 5;
    int FRowOverlap = 5;
    bool FShowCard = true;
    bool FShowCardFrame = true;
    bool FShowFullFrame = true;
    bool FShowShadow = true;
    bool FSoftCorners = false;
    int FTabHeight = 0;
    TKwTabOrientation FTabOrientation = toTop;
    int FTabOverlap = -1;
    TKwTabSequence FTabSequence = tsStandard;
    TKwTabStyle FTabStyle = tsSingleSlant;
    int FTabWidth = 0;
    TOrientation FTextOrientation = orHorizontal;
    bool FTransparent = false;
    bool FUseColoredTabs = false;
    bool FUseGradients = true;
};

// ---------------------------------------------------------------------------
class TKwPageControl;

// One page: a window of its own together with the settings of its tab. The tab settings (image,
// enabled, visible) are kept here and carried over into a tab record, so the sheet and not the
// record is the place to change them.
class TKwTabSheet : public TCustomControl {
    KW_CLASS(TKwTabSheet, TCustomControl)
public:
    explicit TKwTabSheet(TComponent* AOwner);
    ~TKwTabSheet() override;

    TKwPageControl* PageControl() const { return FPageControl; }
    // The way for code outside to put a sheet into a page control or take it out: InsertPage and
    // RemovePage there are private and open to the sheet only as a friend.
    virtual void SetPageControl(TKwPageControl* Value);
    // The place among the pages, while TabIndex is the place in the strip. Do not use one for the
    // other; PageForTab leads from a tab back to its sheet.
    int PageIndex() const;
    virtual void SetPageIndex(int Value);
    int TabIndex() const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int Value);
    bool TabEnabled() const { return FTabEnabled; }
    void SetTabEnabled(bool Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    // Reads the colour of the window itself. No second copy is kept, so the sheet's colour has a
    // single source.
    TColor SheetColor() const { return Color(); }
    void SetSheetColor(TColor Value);
    // Colouring a sheet in code colours its tab, as the stored property does.
    void SetColor(TColor Value) { SetSheetColor(Value); }
    // A page is shown and hidden by its page control only: setting it in
    // code raises (Show and Hide stay the platform's).
    void SetSheetVisible(bool Value);
    void SetVisible(bool Value) { SetSheetVisible(Value); }
    // A tab's data takes the sheet's tab; other destinations are the platform's.
    void AssignTo(TPersistent* Dest) override;
    void ReadState(TReader* Reader) override;
    // How the form reader hands a sheet its parent while loading, when no code calls
    // SetPageControl.
    void SetParentComponent(TComponent* Value) override;
    void Dispatch(TMessage& Message) override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TKwPaintBackgroundEvent OnPaintBackground;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    friend class TKwPageControl;
    void Changed() override;
    TKwPageControl* FPageControl = nullptr;
    int FImageIndex = -1;
    int FDisabledIndex = -1;
    bool FTabEnabled = true;
    // Concerns the tab in the strip and not the sheet's window; whether the window shows is up to
    // the page control.
    bool FTabVisible = true;
};

// Keeps the sheets in page order and one of them active. Two numberings meet here: pages count the
// entries of FPages, tabs count the records of the base class. FActivePage and the selected tab
// have to be changed together, or the strip marks another page than the one shown.
class TKwPageControl : public TKwCustomTabControl {
    KW_CLASS(TKwPageControl, TKwCustomTabControl)
public:
    explicit TKwPageControl(TComponent* AOwner);
    ~TKwPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Raises std::out_of_range for an index outside the pages, -1 included. The result of
    // ActivePageIndex has to be tested before it is passed here.
    TKwTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    TKwTabSheet* ActivePage() const { return FActivePage; }
    virtual void SetActivePage(TKwTabSheet* Sheet);
    TKwTabSheet* ActivePageDefault = nullptr;
    // The place among the pages, or -1 without an active page. This is not the selected tab, which
    // TabIndex gives.
    int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
    void SetActivePageIndex(int Value);
    // Only looks and changes nothing; SelectNextPage is the call that moves the selection.
    TKwTabSheet* FindNextPage(TKwTabSheet* Current, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward);
    void MakeControlVisible(TControl* Control);
    TKwTabSheet* PageForTab(int Tab) const;
    // Only the active page keeps a window (the others make theirs again when shown).
    bool SaveResources() const { return FSaveResources; }
    virtual void SetSaveResources(bool Value);
    // A double click on the tab of a docked control floats it.
    bool DblClickUndocks = true;
    void HideAllTabs() override;
    void ShowAllTabs() override;
    // A control docked here already cannot dock again.
    void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) override;
    // The drop rectangle over the page control is its whole window.
    void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void SetUseColoredTabs(bool v) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void RebuildPages();

    TNotifyEvent OnPageChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Changing(int NewIndex, bool& AllowChange) override;
    // While FInLoaded is set no event goes out, so a page chosen in that time is not reported to
    // the program. Change below holds back OnChange in the same way, and both have to keep the
    // test.
    void PageChange() override {
        if (!FInLoaded) OnPageChange(this);
    }
    void Change() override {
        if (!FInLoaded) TKwCustomTabControl::Change();
    }
    void DestroyActiveTab() override;
    void ActiveTabMoved(int Index) override;
    TColor CardColor(int Row) const override;
    // A docked control lives on a sheet of its own; the sheet goes when it leaves.
    void DoAddDockClient(TControl* Client, const TRect& ARect) override;
    void DoRemoveDockClient(TControl* Client) override;
    // A page of this control that is shown, or holds a control being shown,
    // becomes the active page.
    void ShowControl(TControl* AControl) override;

private:
    friend class TKwTabSheet;
    // The sheet of a tab whose first control is docked here, or nullptr.
    TControl* DockedControlOfTab(int Tab) const;
    TKwTabSheet* FNewDockSheet = nullptr;
    TKwTabSheet* FUndockingPage = nullptr;
    void InsertPage(TKwTabSheet* Sheet);
    void RemovePage(TKwTabSheet* Sheet);
    void ChangeActivePage(TKwTabSheet* Sheet);
    // The order in this list is the order of the pages. The entries are plain pointers, so a sheet
    // has to leave the list before it is destroyed.
    std::vector<TKwTabSheet*> FPages;
    // Either nullptr or one of FPages. It must not outlast its sheet: ActivePageIndex tests it for
    // nullptr only and then calls into the sheet.
    TKwTabSheet* FActivePage = nullptr;
    bool FInLoaded = false;
    bool FSaveResources = false;
};

// ---------------------------------------------------------------------------
class TKwTabCollection;

// One tab as a collection item: the stored settings from which the record used for layout and
// drawing is filled. Change the item and not the record, since only the item's setters report the
// change to the collection.
class TKwTabCollectionItem : public TCollectionItem {
    KW_CLASS(TKwTabCollectionItem, TCollectionItem)
public:
    explicit TKwTabCollectionItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;
    // A tab's data takes the item's tab; other destinations go to the platform.
    void AssignTo(TPersistent* Dest) override;
    // The direction from item to record, leaving the item as it is; Assign works the other way and
    // changes the item.
    void FillTabData(TKwTabData* Dest) const;
    AnsiString GetDisplayName() const override;

    // A reference to the item's own text: it shows later changes and ends with the item, so copy
    // it when it has to last longer.
    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& v) { Set(FCaption, v); }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { Set(FColor, v); }
    int DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int v) { Set(FDisabledIndex, v); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { Set(FEnabled, v); }
    const AnsiString& Hint() const { return FHint; }
    void SetHint(const AnsiString& v) { Set(FHint, v); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { Set(FImageIndex, v); }
    // Free for the program's use and outside Set, so a new value reports no change and the tabs
    // are not refreshed.
    int Tag = 0;
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { Set(FVisible, v); }

private:
    // Setting an equal value ends here without a notice. Otherwise the field is stored first and
    // Changed(true) follows, so whoever is notified already reads the new value. Value may refer
    // to the field itself, as in SetCaption(Caption()); the comparison then returns before
    // anything is written.
    template <class V>
    void Set(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        Changed(true);
    }
    AnsiString FCaption;
    TColor FColor = clBtnFace;
    int FDisabledIndex = -1;
    bool FEnabled = true;
    AnsiString FHint;
    int FImageIndex = -1;
    bool FVisible = true;
};

class TKwCollectionTabControl;

// The items behind the tabs of a collection tab control. It can be made without a control, as the
// default argument shows, so code that reports to the control has to expect nullptr.
class TKwTabCollection : public TCollection {
    KW_CLASS(TKwTabCollection, TCollection)
public:
    explicit TKwTabCollection(TKwCollectionTabControl* TabControl = nullptr);
    TKwTabCollectionItem* Add() { return static_cast<TKwTabCollectionItem*>(TCollection::Add()); }
    // The cast is not checked at run time: it is right only as long as the collection makes and
    // holds TKwTabCollectionItem objects and nothing else.
    TKwTabCollectionItem* Items(int Index) const { return static_cast<TKwTabCollectionItem*>(TCollection::Items(Index)); }
    void Delete(int Index);
    void Clear();
    void Move(int CurIndex, int NewIndex);
    TPersistent* GetOwner() const override;

protected:
    // The end of the path a change takes: an item setter stores its value, calls Changed(true),
    // and the collection is told here, from where the control can refresh its records.
    void Update(TCollectionItem* Item) override;

private:
    TKwCollectionTabControl* FTabControl;
};

class TKwCollectionTabControl : public TKwCustomTabControl {
    KW_CLASS(TKwCollectionTabControl, TKwCustomTabControl)
public:
    explicit TKwCollectionTabControl(TComponent* AOwner);
    ~TKwCollectionTabControl() override;
    TKwTabCollection* Tabs() const { return FTabs.get(); }
    // Copies the items of Value into the control's own collection. Value stays with the caller,
    // and the pointer that Tabs returns does not change.
    void SetTabs(TKwTabCollection* Value) { FTabs->Assign(Value); }
    void RebuildTabs();
    // Every item's Visible off or on: the items keep their places.
    void HideAllTabs() override;
    void ShowAllTabs() override;

protected:
    friend class TKwTabCollection;
    void DestroyActiveTab() override;
    void ActiveTabMoved(int Index) override;
    // Passes straight on to the base class, so OnChange fires without the loading test that the
    // page control has.
    void Change() override { TKwCustomTabControl::Change(); }

private:
    // Destroyed before the base class part of the control, so the record list in the base still
    // exists while the items go.
    std::unique_ptr<TKwTabCollection> FTabs;
};

// Adds nothing but a class name of its own; behaviour shared by collection tab controls belongs in
// TKwCollectionTabControl.
class TKwTabControl : public TKwCollectionTabControl {
    KW_CLASS(TKwTabControl, TKwCollectionTabControl)
public:
    explicit TKwTabControl(TComponent* AOwner) : TKwCollectionTabControl(AOwner) {}
};

// ---------------------------------------------------------------------------
// The small buttons at the end of a tab strip: the scroller's two arrows, the
// close button and the menu of the tabs.

class TPopupMenu;
class TTimer;

// The flat face of the tab buttons in the tab control's colours.
void DrawTabButtonFace(TCanvas* Canvas, TRect R, TKwCustomTabControl* TabControl, TColor FrameColor, bool Pressed);

// Two arrows in one control, told apart by the half of the button under the mouse. It has its own
// press handling and does not derive from TKwTabPressButton, so a change to how presses are
// followed may be needed in both classes.
class TKwTabScroller : public TCustomControl {
    KW_CLASS(TKwTabScroller, TCustomControl)
public:
    explicit TKwTabScroller(TComponent* AOwner);
    ~TKwTabScroller() override;
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    // 0 = the left or lower half, 1 = the right or upper half.
    int PressedHalf() const { return FPressedHalf; }
    bool Down() const { return FDown; }
    // Whether scrolling toward the earlier (later) tabs is possible.
    bool CanScrollBack() const;
    // Speaks of the order of the tabs, while PressedHalf speaks of the place on the button.
    // LowHalfGoesBack joins them: when it is true, half 0 needs CanScrollBack and half 1 needs
    // CanScrollOn; when it is false, the two are exchanged.
    bool CanScrollOn() const;
    // Whether the left or lower half points toward the earlier tabs.
    bool LowHalfGoesBack() const;
    TNotifyEvent OnDownLeftClick;
    TNotifyEvent OnUpRightClick;
    void Dispatch(TMessage& Message) override;

protected:
    // Named after the place of the half and not after a direction through the tabs; the receiver
    // still has to find out which way that half leads.
    virtual void DownLeftClick() { OnDownLeftClick(this); }
    virtual void UpRightClick() { OnUpRightClick(this); }
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool InPressedHalf(int X, int Y) const;
    void FireHalf();
    void TimerExpired(TObject* Sender);
    void ScrollBack(TObject*);
    void ScrollOn(TObject*);
    TKwCustomTabControl* FTabControl;
    TColor FFrameColor = clBtnShadow;
    TOrientation FOrientation = orHorizontal;
    int FPressedHalf = 0;
    bool FTracking = false;
    bool FDown = false;
    TTimer* FTimer = nullptr;
};

// A small button of the tab strip, parented to the tab control that owns it:
// pressed while the mouse that pressed it stays over it, acting on release.
class TKwTabPressButton : public TCustomControl {
    // Descendants supply the picture in Paint and the action in Released, and leave following the
    // mouse to this class.
    KW_CLASS(TKwTabPressButton, TCustomControl)
public:
    explicit TKwTabPressButton(TComponent* AOwner);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    bool Down() const { return FDown; }
    void Dispatch(TMessage& Message) override;

protected:
    // A press released over the button.
    virtual void Released() {}
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    TKwCustomTabControl* FTabControl;
    TColor FFrameColor = clBtnShadow;
    // Kept apart from FDown because the mouse can leave the button during a press: the press is
    // then still being followed, though the button is not drawn down.
    bool FTracking = false;
    bool FDown = false;
};

// A release over the button runs Released, DoClose and OnCloseClick in turn. The button decides
// nothing about closing; that is left to the receiver of the event.
class TKwTabCloseButton : public TKwTabPressButton {
    KW_CLASS(TKwTabCloseButton, TKwTabPressButton)
public:
    explicit TKwTabCloseButton(TComponent* AOwner);
    TNotifyEvent OnCloseClick;

protected:
    virtual void DoClose() { OnCloseClick(this); }
    void Released() override { DoClose(); }
    void Paint() override;

private:
    void CloseTab(TObject*);
};

class TKwTabMenuButton : public TKwTabPressButton {
    KW_CLASS(TKwTabMenuButton, TKwTabPressButton)
public:
    explicit TKwTabMenuButton(TComponent* AOwner);
    TPopupMenu* Menu() const { return FMenu; }
    // Public, so the menu can also be opened from code without a mouse press; Released calls the
    // same method.
    virtual void DisplayMenu();

protected:
    void Released() override { DisplayMenu(); }
    void Paint() override;

private:
    void ItemClick(TObject* Sender);
    TPopupMenu* FMenu;
};
