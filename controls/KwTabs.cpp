// KwTabs: tab data and caches, the tab control base, the page control and
// the collection tab control.
#include "controls/KwTabs.h"

#include "controls/KwGrafx.h"
#include "controls/KwPanel.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/DockTree.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Lays out, paints and operates a strip of notebook tabs with a card beneath, and builds two
// controls on it: one takes its tabs from child sheets, the other from a collection. Both refill
// FTabData and ask for a new layout. CheckCalcNeeded then runs CalcMetrics, which stores
// rectangles as if the strip lay on top; CalcTabRect and CalcMapPoint turn them into window
// positions for hit tests and drawing. Paint works on an off-screen bitmap and replays outlines
// queued in FDrawCommands. Selection passes through SetTabIndex, which consults CanSelectTab,
// where Changing may refuse.
const bool gKwTabsRegistered = (RegisterClasses({TKwPageControl::StaticClass(), TKwTabSheet::StaticClass(),
                                                  TKwTabControl::StaticClass(), TKwTabCollectionItem::StaticClass(),
                                                  TKwCustomTabControl::StaticClass(),
                                                  TKwCollectionTabControl::StaticClass()}),
                                 true);

// Tells which axis the strip runs along. Layout and drawing use it to decide whether a tab's
// length is its width or its height.
bool Horizontal(TKwTabOrientation o) { return o == toTop || o == toBottom; }

// Caption lines without their accelerator marks: "&&" is one "&", the first
// single "&" goes unless it ends the line.
// The line as drawn: only its first marker counts (a doubled one stands for
// one ampersand, a single one goes, except as the last character); later
// ampersands show as they are.
AnsiString MeasuredLine(const std::string& line) {
    const size_t at = line.find('&');
    if (at == std::string::npos || at + 1 >= line.size()) return AnsiString(line.c_str());
    // Picks the one character to leave out. In "A&&B" the marker is at 1 and its twin at 2, so
    // position 2 goes and "A&B" remains; in "&File" position 0 goes. "Save &" returned earlier,
    // unchanged, because nothing follows the marker.
    const size_t drop = line[at + 1] == '&' ? at + 1 : at;
    return AnsiString((line.substr(0, drop) + line.substr(drop + 1)).c_str());
}

// Splits at CR LF pairs only; a lone CR or LF stays inside its line. Empty text gives no lines at
// all, a break at the very end adds no empty line, and two breaks in a row give an empty line
// between them.
std::vector<std::string> Lines(const AnsiString& text) {
    std::vector<std::string> lines;
    const std::string& s = text.str();
    size_t start = 0;
    while (start < s.size()) {
        const size_t at = s.find("\r\n", start);
        if (at == std::string::npos) {
            lines.push_back(s.substr(start));
            break;
        }
        lines.push_back(s.substr(start, at - start));
        start = at + 2;
    }
    return lines;
}
}  // namespace

// ===========================================================================
// Tab data, colours, caches

KW_IMPLEMENT_CLASS(TKwTabData)
void TKwTabData::DescribeClass(TClassBuilder<TKwTabData>&) {}

void TKwTabData::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwTabData*>(Source)) {
        Caption = s->Caption;
        DisabledIndex = s->DisabledIndex;
        ImageIndex = s->ImageIndex;
        Color = s->Color;
        Enabled = s->Enabled;
        Visible = s->Visible;
        Hint = s->Hint;
        return;
    }
    TPersistent::Assign(Source);
}

KW_IMPLEMENT_CLASS(TKwTabDataList)
void TKwTabDataList::DescribeClass(TClassBuilder<TKwTabDataList>&) {}

void TKwTabDataList::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwTabDataList*>(Source)) {
        Clear();
        for (TKwTabData* d : s->FItems) {
            // The list deletes its items, so it needs copies of its own; sharing the pointers
            // would have both lists delete the same object.
            auto* copy = new TKwTabData;
            copy->Assign(d);
            FItems.push_back(copy);
        }
        return;
    }
    TPersistent::Assign(Source);
}

// The list takes ownership of the object and returns the place it got, which is the last one.
int TKwTabDataList::Add(TKwTabData* Data) {
    FItems.push_back(Data);
    return Count() - 1;
}
void TKwTabDataList::Insert(int Index, TKwTabData* Data) {
    // An index out of range is pulled to the nearest end: in a list of 3, index 9 appends and
    // index -2 puts the item first.
    FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), Data);
}
void TKwTabDataList::Delete(int Index) {
    // at() checks the index and throws before anything is changed. The object is deleted first and
    // its slot removed after, so no dangling pointer stays in the list.
    delete FItems.at(static_cast<size_t>(Index));
    FItems.erase(FItems.begin() + Index);
}
int TKwTabDataList::IndexOf(TKwTabData* Data) const {
    const auto it = std::find(FItems.begin(), FItems.end(), Data);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}
int TKwTabDataList::Remove(TKwTabData* Data) {
    const int i = IndexOf(Data);
    // Removing also deletes the object, so the caller's pointer is dead afterwards. The result is
    // the former index, or -1 when the object was not in the list.
    if (i >= 0) Delete(i);
    return i;
}
void TKwTabDataList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TKwTabData* d = FItems.at(static_cast<size_t>(CurIndex));
    FItems.erase(FItems.begin() + CurIndex);
    // The clamp uses the count after the erase, so NewIndex names the final place: with 4 items,
    // moving 0 to 3 leaves 3 items and inserts at 3, the end. The object itself is only moved, not
    // deleted.
    FItems.insert(FItems.begin() + std::clamp(NewIndex, 0, Count()), d);
}
void TKwTabDataList::Clear() {
    for (TKwTabData* d : FItems) delete d;
    FItems.clear();
}
void TKwTabDataList::SetItems(int Index, TKwTabData* Data) {
    TKwTabData*& slot = FItems.at(static_cast<size_t>(Index));
    // Storing the same pointer again must not delete it, or the slot would refer to a dead object.
    if (slot != Data) delete slot;
    slot = Data;
}

KW_IMPLEMENT_CLASS(TKwTabColors)
void TKwTabColors::DescribeClass(TClassBuilder<TKwTabColors>& c) {
    c.Property("HighlightBar", &TKwTabColors::HighlightBar, &TKwTabColors::SetHighlightBar).Default(clHighlight);
    c.Property("Shadow", &TKwTabColors::Shadow, &TKwTabColors::SetShadow).Default(clBtnFace);
    c.Property("Unselected", &TKwTabColors::Unselected, &TKwTabColors::SetUnselected).Default(clWindow);
}
namespace {
// A colour of a tab control's colour set: a change repaints the control.
void SetOwnedColor(TKwCustomTabControl* Owner, TColor& Field, TColor Value) {
    // An unchanged colour causes no repaint. Without an owner the set is a plain record of colours
    // and the value is just stored.
    if (Field == Value) return;
    Field = Value;
    if (Owner) Owner->InvalidateControl();
}
}  // namespace

void TKwTabColors::Set(TColor& Field, TColor Value) { SetOwnedColor(FOwner, Field, Value); }
void TKwTabColors::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwTabColors*>(Source)) {
        // Uses the setters and not the fields, so a colour that really differs repaints the owner
        // and an equal one does not.
        SetHighlightBar(s->FHighlightBar);
        SetShadow(s->FShadow);
        SetUnselected(s->FUnselected);
        return;
    }
    TPersistent::Assign(Source);
}

KW_IMPLEMENT_CLASS(TKwTextColors)
void TKwTextColors::DescribeClass(TClassBuilder<TKwTextColors>& c) {
    using T = TKwTextColors;
    c.Property("DisabledHighlight", &T::DisabledHighlight, &T::SetDisabledHighlight).Default(clBtnHighlight);
    c.Property("DisabledShadow", &T::DisabledShadow, &T::SetDisabledShadow).Default(clBtnShadow);
    c.Property("Selected", &T::Selected, &T::SetSelected).Default(clBtnText);
    c.Property("Unselected", &T::Unselected, &T::SetUnselected).Default(clBtnText);
}
void TKwTextColors::Set(TColor& Field, TColor Value) { SetOwnedColor(FOwner, Field, Value); }
void TKwTextColors::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwTextColors*>(Source)) {
        SetDisabledHighlight(s->FDisabledHighlight);
        SetDisabledShadow(s->FDisabledShadow);
        SetSelected(s->FSelected);
        SetUnselected(s->FUnselected);
        return;
    }
    TPersistent::Assign(Source);
}

// The rectangle alone is the key. Two tab shapes with the same rectangle would be mistaken for
// each other, so the cache has to be emptied when the style, the orientation or a corner setting
// changes; CheckCalcNeeded does so with each new layout.
HRGN TKwTabRegionCache::Find(const TRect& Rect) const {
    for (const TEntry& e : FItems)
        if (e.TabRect == Rect) return e.TabRegion;
    return nullptr;
}

void TKwTabRegionCache::Free(TEntry& e) {
    // Regions are GDI objects and do not go away with the entry. The handle is cleared after
    // deletion so that a second call does nothing.
    if (e.TabRegion) DeleteObject(e.TabRegion);
    e.TabRegion = nullptr;
}

void TKwTabRegionCache::Add(const TRect& Rect, HRGN Region) {
    const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TEntry& e) { return e.TabRect == Rect; });
    if (it != FItems.end()) {
        // Works on a copy of the entry because the erase invalidates the iterator. Putting it in
        // front makes it the last one to be dropped.
        TEntry known = *it;
        FItems.erase(it);
        // The cache keeps its own region; the one offered stays its caller's.
        FItems.insert(FItems.begin(), known);
    } else {
        FItems.insert(FItems.begin(), TEntry{Rect, Region});
    }
    // A capacity of -1 means no limit. Otherwise the entry at the back goes, along with its
    // region: with a capacity of 5, the sixth entry pushes out the one that has been there longest
    // without being added again.
    if (FCapacity != -1 && Count() > FCapacity) {
        Free(FItems.back());
        FItems.pop_back();
    }
}

void TKwTabRegionCache::Clear() {
    for (TEntry& e : FItems) Free(e);
    FItems.clear();
}

void TKwTabRegionCache::SetCapacity(int Value) {
    if (Value < -1 || Value == 0) throw EKwTabControlError("Capacity must be -1 (to cache all regions) or > 0");
    if (Value == FCapacity) return;
    FCapacity = Value;
    // Has to return here for -1. The loop below compares the count with Value, and any count is
    // greater than -1, so it would go on taking entries from an empty list.
    if (Value == -1) return;
    while (Count() > Value) {
        Free(FItems.back());
        FItems.pop_back();
    }
}

bool TKwTextExtentCache::Find(const AnsiString& Text, TSize& Extent) const {
    for (const auto& [text, extent] : FItems)
        if (SameText(text, Text)) {
            Extent = extent;
            return true;
        }
    return false;
}

void TKwTextExtentCache::Add(const AnsiString& Text, const TSize& Extent) {
    TSize dummy;
    // The first extent recorded for a text stays; adding the text again has no effect until the
    // cache is emptied.
    if (!Find(Text, dummy)) FItems.emplace_back(Text, Extent);
}

// DrawCard uses this to recognise the empty rectangle that CalcMappedCardRect returns when no card
// fits.
bool IsNullRect(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }

void NormalizeRect(TRect& R) {
    if (R.Left > R.Right) std::swap(R.Left, R.Right);
    if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
}

bool PtInNormalizedRect(const TRect& R, TPoint P) {
    TRect r = R;
    // Normalises a copy, since a mapped rectangle may have its sides swapped. Right and bottom are
    // exclusive: (10, 0, 0, 10) contains x = 0 but not x = 10.
    NormalizeRect(r);
    return P.x >= r.Left && P.x < r.Right && P.y >= r.Top && P.y < r.Bottom;
}

// ===========================================================================
// TKwCustomTabControl

KW_IMPLEMENT_CLASS(TKwCustomTabControl)
void TKwCustomTabControl::DescribeClass(TClassBuilder<TKwCustomTabControl>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    using T = TKwCustomTabControl;
    c.Property("AlignTabs", &T::AlignTabs, &T::SetAlignTabs).Default(false);
    c.Property("AllowTabDragging", &T::AllowTabDragging).Default(false);
    c.Property("BackgroundColor", &T::BackgroundColor, &T::SetBackgroundColor).Stored(&T::BackgroundColorStored);
    c.Property("BoldCurrentTab", &T::BoldCurrentTab, &T::SetBoldCurrentTab).Default(false);
    c.Property("Color", &T::Color, &T::SetColor).Default(clBtnFace);
    c.Property("CutCornerSize", &T::CutCornerSize, &T::SetCutCornerSize).Default(6);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(0);
    c.Property("HotTrack", &T::HotTrack, &T::SetHotTrack).Default(true);
    c.Property("HotTrackColor", &T::HotTrackColor, &T::SetHotTrackColor).Default(1350640);
    c.Property("HotTrackColorType", &T::HotTrackColorType, &T::SetHotTrackColorType).Default(htctActual);
    c.Property("HotTrackStyle", &T::HotTrackStyle, &T::SetHotTrackStyle).Default(htsTab);
    c.Property("ImageAlignment", &T::ImageAlignment, &T::SetImageAlignment).Default(haCenter);
    c.Property("ImageAlignmentVertical", &T::ImageAlignmentVertical, &T::SetImageAlignmentVertical).Default(vaCenter);
    c.Property("ImageMargin", &T::ImageMargin, &T::SetImageMargin).Default(2);
    c.Property("ImagePosition", &T::ImagePosition, &T::SetImagePosition).Default(ipLeft);
    c.Property("Images", &T::Images, &T::SetImages);
    c.Property("Margin", &T::Margin, &T::SetMargin).Default(0);
    c.Property("MultiLine", &T::MultiLine, &T::SetMultiLine).Default(false);
    c.Property("ParentBackgroundColor", &T::ParentBackgroundColor, &T::SetParentBackgroundColor).Default(true);
    c.Property("RowIndent", &T::RowIndent, &T::SetRowIndent).Default(5);
    c.Property("RowOverlap", &T::RowOverlap, &T::SetRowOverlap).Default(5);
    c.Property("ShowCardFrame", &T::ShowCardFrame, &T::SetShowCardFrame).Default(true);
    c.Property("ShowCloseButton", &T::ShowCloseButton, &T::SetShowCloseButton).Default(false);
    c.Property("ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
    c.Property("ShowFullFrame", &T::ShowFullFrame, &T::SetShowFullFrame).Default(true);
    c.Property("ShowMenuButton", &T::ShowMenuButton, &T::SetShowMenuButton).Default(false);
    c.Property("ShowShadow", &T::ShowShadow, &T::SetShowShadow).Default(true);
    c.Property("SoftCorners", &T::SoftCorners, &T::SetSoftCorners).Default(false);
    c.Property("TabColors", &T::TabColors, &T::SetTabColors);
    c.Property("TabHeight", &T::TabHeight, &T::SetTabHeight).Default(0);
    c.Property("TabHints", &T::TabHints, &T::SetTabHints).Default(false);
    c.Property("TabIndex", &T::TabIndex, &T::SetTabIndex).Default(-1);
    c.Property("TabOrientation", &T::TabOrientation, &T::SetTabOrientation).Default(toTop);
    // With -1 and a style without slants, CalcMetrics advances by the tab's length plus 2, so such
    // tabs stand slightly apart instead of overlapping.
    c.Property("TabOverlap", &T::TabOverlap, &T::SetTabOverlap).Default(-1);
    c.Property("TabSequence", &T::TabSequence, &T::SetTabSequence).Default(tsStandard);
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
    c.Property("TabStyle", &T::TabStyle, &T::SetTabStyle).Default(tsSingleSlant);
    c.Property("TabWidth", &T::TabWidth, &T::SetTabWidth).Default(0);
    c.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(haCenter);
    c.Property("TextAlignmentVertical", &T::TextAlignmentVertical, &T::SetTextAlignmentVertical).Default(vaCenter);
    c.Property("TextColors", &T::TextColors, &T::SetTextColors);
    c.Property("TextOrientation", &T::TextOrientation, &T::SetTextOrientation).Default(orHorizontal);
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    c.Property("UseColoredTabs", &T::UseColoredTabs, &T::SetUseColoredTabs).Default(false);
    c.Property("UseGradients", &T::UseGradients, &T::SetUseGradients).Default(true);
    c.Property("OnChange", &T::OnChange);
    c.Property("OnChanging", &T::OnChanging);
    c.Property("OnClose", &T::OnClose);
    c.Property("OnTabClick", &T::OnTabClick);
    c.Property("OnTabOrderChange", &T::OnTabOrderChange);
    c.Property("OnPaintBackground", &T::OnPaintBackground);
    c.Property("OnPaintTabBackground", &T::OnPaintTabBackground);
    c.Property("OnPaintCardBackground", &T::OnPaintCardBackground);
    c.Property("OnGetTextColor", &T::OnGetTextColor);
}

TKwCustomTabControl::TKwCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabData(std::make_unique<TKwTabDataList>()),
      FRegionCache(std::make_unique<TKwTabRegionCache>()),
      FTabColors(std::make_unique<TKwTabColors>(this)),
      FTextColors(std::make_unique<TKwTextColors>(this)),
      FImageLink(std::make_unique<TChangeLink>()) {
    // The fields are set directly because there is no window yet and nothing to lay out again.
    FWidth = 300;
    FHeight = 100;
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    SetTabStop(true);
    FColor = clBtnFace;
    FParentColor = false;
    FImageLink->OnChange = TNotifyEvent(this, &TKwCustomTabControl::ImagesChanged);
}

TKwCustomTabControl::~TKwCustomTabControl() {
    // The timer belongs to the window, so there is something to stop only while the window exists.
    if (FHotTrackTimer && HandleAllocated()) KillTimer(Handle(), FHotTrackTimer);
    // The image list keeps a pointer to the link, and the link is freed together with this object.
    // It has to be taken off the list first.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
}

bool TKwCustomTabControl::Loading() const {
    // Both flags count. Setters that consult this leave out work that depends on properties not
    // yet read, and Loaded or the first alignment makes up for it.
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

void TKwCustomTabControl::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // These class styles make Windows repaint the whole window whenever its size changes. The
    // WM_SIZE branch in Dispatch asks for a new layout itself, so they would add nothing but
    // flicker.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The row thickness is stored so a loaded control has its client area before
// its first layout.
void TKwCustomTabControl::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineProperty("FixedDimension", [this](TReader* r) { FFixedDimension = r->ReadInteger(); },
                          [this](TWriter* w) { w->WriteInteger(FFixedDimension); }, true);
}

void TKwCustomTabControl::Loaded() {
    inherited::Loaded();
    // The parent's colour was not announced while the control was read.
    if (FParentBackgroundColor && Parent()) FBackgroundColor = Parent()->Color();
    FSavedHint = Hint();
    FCalcNeeded = true;
    // The default index replaces the one that was read, so a control starts on the tab chosen for
    // it and not on the one that happened to be selected when it was stored.
    if (FTabIndex != TabIndexDefault) FTabIndex = TabIndexDefault;
    if (FTextOrientation == orVertical && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
    // During reading SetTabIndex stored the index unchecked. This call has the list of tabs to
    // check against: an index out of range becomes -1, and a valid one is brought into view.
    SetTabIndex(FTabIndex);
}

void TKwCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        // The list is being destroyed, so the pointer is dropped without unregistering the link.
        // The layout is renewed because the tabs lose the room kept for their images.
        FImages = nullptr;
        Rebuild();
    }
}

// A whole repaint is no hot-tracking one, even when a hot-tracking change
// still waits for its paint.
void TKwCustomTabControl::InvalidateControl() {
    FHotTrackPaintOnly = false;
    Invalidate();
}

void TKwCustomTabControl::SetCalcNeeded(bool Value) {
    if (Value == FCalcNeeded) return;
    FCalcNeeded = Value;
    // Marking the layout stale repaints, because Paint is one of the places that renew it.
    // Clearing the mark needs no repaint.
    if (Value) InvalidateControl();
}

// A colour of its own stops the following of the parent's colour; the
// colour already shown is none.
void TKwCustomTabControl::SetBackgroundColor(TColor v) {
    if (v == FBackgroundColor) return;
    FParentBackgroundColor = false;
    SetLook(FBackgroundColor, v);
}

void TKwCustomTabControl::SetParentBackgroundColor(bool v) {
    FParentBackgroundColor = v;
    // Dispatch answers this message by taking the parent's colour if the flag is set. With the
    // flag cleared, it leaves the present colour alone.
    if (Parent()) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TKwCustomTabControl::SetFlatColor(TColor v) {
    if (v == FFlatColor) return;
    FFlatColor = v;
    UpdateButtonFrames();
    InvalidateControl();
}

void TKwCustomTabControl::SetFlatColorAdjustment(int v) {
    if (v == FFlatColorAdjustment) return;
    FFlatColorAdjustment = v;
    UpdateButtonFrames();
    InvalidateControl();
}

void TKwCustomTabControl::UpdateButtonFrames() {
    const TColor frame = AdjustColor(FFlatColor, FFlatColorAdjustment);
    if (FScroller) FScroller->SetFrameColor(frame);
    if (FCloseButton) FCloseButton->SetFrameColor(frame);
    // The three buttons draw their own frames, so a new flat colour has to be handed to each that
    // exists; repainting the strip would not change it.
    if (FMenuButton) FMenuButton->SetFrameColor(frame);
}

// A button is made when first shown, so a caller can reach it at once; hiding
// it only makes it invisible, and the strip gets its room back.
void TKwCustomTabControl::SetShowCloseButton(bool v) {
    if (v == FShowCloseButton) return;
    FShowCloseButton = v;
    // While the control is being read the button is not made here; AlignCloseButton makes it at
    // the first alignment afterwards.
    if (v && !FCloseButton && !Loading()) CreateCloseButton();
    if (FCloseButton) FCloseButton->SetVisible(v);
    Rebuild();
}

void TKwCustomTabControl::SetShowMenuButton(bool v) {
    if (v == FShowMenuButton) return;
    FShowMenuButton = v;
    if (v && !FMenuButton && !Loading()) CreateMenuButton();
    if (FMenuButton) FMenuButton->SetVisible(v);
    Rebuild();
}

void TKwCustomTabControl::SetCutCornerSize(int v) {
    if (v < 0 || v == FCutCornerSize) return;
    FCutCornerSize = v;
    // Only the cut-corner style uses this size, so other styles just keep the value for later. A
    // negative size is ignored.
    if (FTabStyle == tsCutCorner) Rebuild();
}

void TKwCustomTabControl::SetShowFullFrame(bool v) {
    if (v == FShowFullFrame) return;
    FShowFullFrame = v;
    // A shadow needs the full frame to lie against. This setter and SetShowShadow keep the rule by
    // writing each other's field directly: turning the frame off drops the shadow, turning the
    // shadow on brings the frame back.
    if (!v) FShowShadow = false;
    Rebuild();
}

void TKwCustomTabControl::SetShowShadow(bool v) {
    if (v == FShowShadow) return;
    FShowShadow = v;
    if (v) FShowFullFrame = true;
    Rebuild();
    InvalidateControl();
}

void TKwCustomTabControl::SetTabOrientation(TKwTabOrientation v) {
    if (v == FTabOrientation) return;
    FTabOrientation = v;
    if (!Loading()) Rebuild();
}

// Rotated captions need an outline font.
void TKwCustomTabControl::SetTextOrientation(TOrientation v) {
    if (v == FTextOrientation) return;
    FTextOrientation = v;
    if (v == orVertical && !Loading() && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
    Rebuild();
}

void TKwCustomTabControl::SetTabRegionCacheSize(int v) {
    // Ignores values the cache would reject: 0 or -5 leaves the size as it is, while SetCapacity
    // called directly throws.
    if ((v == -1 || v > 0) && v != FRegionCache->Capacity()) FRegionCache->SetCapacity(v);
}

void TKwCustomTabControl::SetImages(TCustomImageList* v) {
    if (v == FImages) return;
    // The old list is released before the new one is stored. Otherwise changes in a list no longer
    // shown would go on reaching this control.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
    FImages = v;
    if (FImages) {
        FImages->RegisterChanges(FImageLink.get());
        // Asks the list to announce its destruction, on which Notification clears FImages.
        FImages->FreeNotification(this);
    }
    Rebuild();
}

// --- layout -------------------------------------------------------------------------

int TKwCustomTabControl::GetTabOffset(int Value) const {
    switch (FTabStyle) {
    case tsSingleSlant:
    // The offset is how far neighbouring tabs run into each other. For a thickness of 20 a single
    // slant gives 10 and a double slant 20, because in the latter a sloping end meets another
    // sloping end.
    case tsBackSlant: return Value / 2;
    case tsDoubleSlant: return Value;
    default: return FTabOverlap;
    }
}

// With BoldCurrentTab every tab is measured bold, so the strip does not move
// when the selection does.
void TKwCustomTabControl::SetMeasuringFont(TCanvas* Canvas) const {
    Canvas->SetFont(Font());
    if (FBoldCurrentTab) Canvas->Font()->SetStyle(Canvas->Font()->Style() + TFontStyles{fsBold});
}

TSize TKwCustomTabControl::CalcTextExtent(const AnsiString& Text) const {
    TBitmap scratch;
    // A bitmap of one pixel is enough to have a canvas to measure with, and it works without the
    // control's window.
    scratch.SetSize(1, 1);
    SetMeasuringFont(scratch.Canvas());
    int w = 0, h = 0;
    for (const std::string& line : Lines(Text)) {
        TSize s = scratch.Canvas()->TextExtent(MeasuredLine(line));
        // Vertical text lies on its side: a line measured as 40 by 12 takes 12 across and 40 down.
        // After the swap such lines stand next to one another, so their widths add up and the
        // tallest sets the height.
        if (FTextOrientation == orVertical) std::swap(s.cx, s.cy);
        if (FTextOrientation == orHorizontal) {
            w = std::max(w, static_cast<int>(s.cx));
            h += s.cy;
        } else {
            w += s.cx;
            h = std::max(h, static_cast<int>(s.cy));
        }
    }
    return TSize{w, h};
}

TSize TKwCustomTabControl::FaceExtent(int Index) const {
    const TKwTabData* d = FTabData->Items(Index);
    // A hidden tab takes no room. CalcMetrics skips it too, so its old rectangle stays in place
    // and must not be trusted.
    if (!d->Visible) return TSize{0, 0};
    const TSize text = CalcTextExtent(d->Caption);
    const int iw = FImages && d->ImageIndex != -1 ? FImages->Width() : 0;
    const int ih = FImages && d->ImageIndex != -1 ? FImages->Height() : 0;
    const int m = FImageMargin;
    switch (FImagePosition) {
    case ipLeft:
    // With text of 40 by 13, an image of 16 by 16 and a margin of 2 the face is 2 + 16 + 40 = 58
    // wide and 16 high. The margin counts even for a tab without an image.
    case ipRight: return TSize{m + iw + text.cx, std::max(ih, static_cast<int>(text.cy))};
    case ipTop:
    case ipBottom: return TSize{std::max(iw, static_cast<int>(text.cx)), m + ih + text.cy};
    // Image and text lie on top of each other here, so the larger of the two decides in either
    // direction.
    case ipBack: return TSize{std::max(iw, static_cast<int>(text.cx)), std::max(ih, static_cast<int>(text.cy))};
    default: return text;
    }
}

// Grows a face to the size of the whole tab: a border all round plus the room that slants or cut
// corners take. CalcTabFaceRect goes the opposite way, so the constants in the two methods have to
// be changed together.
TSize TKwCustomTabControl::TabExtentFromFace(TSize Face) const {
    const int w = Face.cx + 2, h = Face.cy + 2, k = FCutCornerSize, t = FTabHeight;
    const bool horizontal = Horizontal(FTabOrientation);
    const bool horizontalText = FTextOrientation == orHorizontal;
    switch (FTabStyle) {
    case tsSingleSlant:
    case tsBackSlant:
        // For a face of 58 by 16, w is 60 and h is 18. The offset of 22 is 11, so the tab becomes
        // 2 * 11 + 60 + 4 = 86 long and 22 thick. A fixed tab height adds half of itself, since a
        // taller slant also runs longer.
        return horizontal ? TSize{2 * GetTabOffset(h + 4) + w + 4 + t / 2, h + 4}
                          : TSize{w + 4, 2 * GetTabOffset(w + 4) + h + 4 + t / 2};
    case tsDoubleSlant:
        return horizontal ? TSize{2 * GetTabOffset(h) + w + 4 + t, h + 4} : TSize{w + 4, 2 * GetTabOffset(w) + h + 4 + t};
    case tsCutCorner:
        // The same face with a cut of 6 gives 60 + 12 + 6 = 78 by 18 + 5 = 23. The cut is allowed
        // for at both ends, which keeps the text centred although one corner is cut.
        if (horizontalText) return horizontal ? TSize{w + 2 * k + 6, h + 5} : TSize{w + k + 5, h + 8};
        return horizontal ? TSize{w + 8, h + k + 5} : TSize{w + 5, h + 2 * k + 6};
    default: return horizontalText ? TSize{w + 14, h + 4} : TSize{w + 4, h + 14};
    }
}

int TKwCustomTabControl::IndexHeight() const {
    if (FShowCard) {
        const int extra = FTabStyle == tsRoundCorners ? 3 : 0;
        // The depth of all rows together. With a thickness of 22, an overlap of 5 and 3 rows it is
        // 22 + 17 * 2 = 56. Round corners need more because the selected tab stands 2 pixels
        // higher than the others.
        return extra + FFixedDimension + (FFixedDimension - FRowOverlap) * (FRowExtent - 1);
    }
    // Without a card the strip fills the control, so the depth comes from the control's size and
    // not from the rows.
    int v = Horizontal(FTabOrientation) ? Height() - 1 : Width() - 1;
    if (FTabStyle == tsRoundCorners && (FTabOrientation == toBottom || FTabOrientation == toRight)) --v;
    return v;
}

TRect TKwCustomTabControl::WholeRect() const {
    const TRect c = ClientRect();
    // Right and bottom name the last pixels themselves, as the frame lines need them. Code that
    // fills an area has to add 1 to both.
    return TRect(0, 0, c.Width() - 1, c.Height() - 1);
}

TRect TKwCustomTabControl::IndexRect() const {
    const int ih = IndexHeight();
    const int w = Width(), h = Height();
    switch (FTabOrientation) {
    case toTop: {
        TRect r(0, 0, w - 1, ih);
        // The shadow takes two columns at the right, and it exists only with the tabs on top in
        // the standard sequence.
        if (FTabSequence == tsStandard && FShowShadow) r.Right -= 2;
        return r;
    }
    case toLeft: return TRect(0, 0, ih, h - 1);
    case toBottom: return TRect(0, h - 1 - ih, w - 1, h - 1);
    default: return TRect(w - 1 - ih, 0, w - 1, h - 1);
    }
}

int TKwCustomTabControl::IndexWidth() const {
    const TRect r = IndexRect();
    // Length along the strip, which for tabs on the left or right is the height of the rectangle.
    return Horizontal(FTabOrientation) ? r.Width() : r.Height();
}

int TKwCustomTabControl::GetFirstVisible() const {
    for (int i = 0; i < TabCount(); ++i)
        if (FTabData->Items(i)->Visible) return i;
    // -1 means that no tab is visible; callers test for it before using the index.
    return -1;
}

int TKwCustomTabControl::GetLastVisible() const {
    for (int i = TabCount() - 1; i >= 0; --i)
        if (FTabData->Items(i)->Visible) return i;
    return -1;
}

int TKwCustomTabControl::UsableLength() const { return IndexWidth() - 2 * FMargin; }

// Computes the layout in three steps: the size of each face, a common thickness with a length for
// each tab, then rows and positions. The results are FFixedDimension, FRowExtent, and the RawRect
// and Row of the visible tabs. It works as if the tabs were on top, with x along the strip and y
// across it; the other orientations come from CalcMapPoint.
void TKwCustomTabControl::CalcMetrics() {
    const int n = TabCount();
    const bool horizontal = Horizontal(FTabOrientation);
    std::vector<TSize> faces(static_cast<size_t>(n));
    TSize largest{0, 0};
    for (int i = 0; i < n; ++i) {
        faces[static_cast<size_t>(i)] = FaceExtent(i);
        if (!FTabData->Items(i)->Visible) continue;
        // The largest face among the visible tabs. Its size across the strip is given to all of
        // them further down, so that slants of equal steepness get equal room.
        largest.cx = std::max(largest.cx, faces[static_cast<size_t>(i)].cx);
        largest.cy = std::max(largest.cy, faces[static_cast<size_t>(i)].cy);
    }
    TSize def;
    {
        TBitmap scratch;
        scratch.SetSize(1, 1);
        SetMeasuringFont(scratch.Canvas());
        const AnsiString sample = FTabStyle == tsRoundCorners ? "AAA" : "A";
        const int fh = std::abs(Font()->Height());
        // The smallest face a tab may have, taken from sample letters and the font height. It
        // keeps a tab with an empty caption wide enough to hit.
        def = FTextOrientation == orHorizontal ? TSize{scratch.Canvas()->TextWidth(sample), fh}
                                               : TSize{fh, scratch.Canvas()->TextWidth(sample)};
    }
    auto raise = [&](TSize f) {
        // A dimension the user has fixed is not raised to the minimum.
        if (f.cx < def.cx && FTabWidth == 0) f.cx = def.cx;
        if (f.cy < def.cy && FTabHeight == 0) f.cy = def.cy;
        return f;
    };
    TSize maxTab{0, 0};
    for (int i = 0; i < n; ++i) {
        if (!FTabData->Items(i)->Visible) continue;
        const TSize e = TabExtentFromFace(raise(faces[static_cast<size_t>(i)]));
        maxTab.cx = std::max(maxTab.cx, e.cx);
        maxTab.cy = std::max(maxTab.cy, e.cy);
    }
    if (FTabWidth > 0) maxTab.cx = FTabWidth;
    if (FTabHeight > 0) maxTab.cy = FTabHeight;
    // The thickness common to all tabs. It has to be set before the lengths below, because
    // GetScrollerSize limits the buttons by it.
    FFixedDimension = horizontal ? maxTab.cy : maxTab.cx;
    const int fd = FFixedDimension;

    FRowExtent = 1;
    int u = UsableLength();
    std::vector<int> lengths(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        if (!FTabData->Items(i)->Visible) continue;
        TSize f = raise(faces[static_cast<size_t>(i)]);
        if (horizontal)
            f.cy = std::max(f.cy, largest.cy);
        else
            f.cx = std::max(f.cx, largest.cx);
        TSize e = TabExtentFromFace(f);
        if (FTabWidth > 0) e.cx = FTabWidth;
        if (FTabHeight > 0) e.cy = FTabHeight;
        int len = horizontal ? e.cx : e.cy;
        // A single row leaves room for the buttons at its end.
        const int room = FMultiLine ? u : u - ButtonsLength() - (2 * GetScrollerSize() + 2);
        // A tab in a single row is cut to what remains beside the buttons and the scroller. That
        // is 2 pixels less than TabInView allows, so even the longest tab counts as in view once
        // it is the first. Round corners keep 4 more for the widened selected tab.
        len = std::min(len, room - (FTabStyle == tsRoundCorners ? 4 : 0));
        lengths[static_cast<size_t>(i)] = len;
    }
    // The overlap of neighbours. Each tab starts its length less step plus 1 after the one before
    // it.
    const int step = GetTabOffset(fd);
    const int visibleCount = [&] {
        int c = 0;
        for (int i = 0; i < n; ++i) c += FTabData->Items(i)->Visible ? 1 : 0;
        return c;
    }();

    // Rows: assume one, lay the tabs out against U = the strip less both
    // margins (less one indent per further row), and assume one more row
    // while they do not fit. A tab that fits no row stands alone on its own.
    if (FMultiLine && visibleCount > 0) {
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            if (FTabData->Items(i)->Visible) order.push_back(i);
        // With a usable length of 200, an indent of 5 and three tabs of 90 at a step of -1, one
        // row holds tabs ending at 90 and 182, but the third would end at 274. With two rows
        // assumed the limit is 195: two tabs fit, the third opens row two, and FRowExtent becomes
        // 2.
        for (int assumed = 1;; ++assumed) {
            const int limit = UsableLength() - (assumed - 1) * FRowIndent;
            int used = 1, x = FMargin;
            bool rowEmpty = true, again = false;
            for (size_t k = 0; k < order.size(); ++k) {
                const int len = lengths[static_cast<size_t>(order[k])];
                if (x + len < limit) {
                    x += len - step + 1;
                    rowEmpty = false;
                    continue;
                }
                const bool more = k + 1 < order.size();
                if (used < assumed) {
                    ++used;
                    if (rowEmpty) {
                        // Alone on the row it began; the next tab starts the new one.
                        x = FMargin;
                        rowEmpty = true;
                        // There is no next tab to stand on the row just counted, so it is taken
                        // back.
                        if (!more) --used;
                    } else {
                        x = FMargin + len - step + 1;
                        rowEmpty = false;
                    }
                    continue;
                }
                // Another round is needed if the tab could share a row, or if more tabs follow it.
                // A last tab alone on its row stays there, however long it is.
                if (!rowEmpty || more) again = true;
                break;
            }
            // As many rows as visible tabs is the most that can help, so the search ends there at
            // the latest.
            if (!again || assumed >= visibleCount) {
                FRowExtent = used;
                break;
            }
        }
    }

    // Placement.
    u = UsableLength();
    // The same limit as in the last round of the search. If the two differed, placement could open
    // more rows than FRowExtent says, and the card and strip depth would not match the tabs.
    if (FMultiLine) u -= (FRowExtent - 1) * FRowIndent;
    const int ih = IndexHeight();
    // Row 0 lies at the bottom, next to the card, and each further row goes up by the thickness
    // less the overlap. With a depth of 39, a thickness of 22 and an overlap of 5, row 0 starts at
    // 17 and row 1 at 0.
    int rowTop = ih - fd;
    int row = 0;
    const bool reverse = FTabSequence == tsReverse;
    // The reverse sequence is laid out from 0 to the left, with negative positions, and moved to
    // the right side in one go afterwards.
    int x = reverse ? -FMargin : FMargin;
    bool breakAfter = false;   // the last tab filled its row alone
    auto newRow = [&] {
        x = reverse ? -FMargin : FMargin;
        rowTop += FRowOverlap - fd;
        ++row;
    };
    for (int i = 0; i < n; ++i) {
        TKwTabData* d = FTabData->Items(i);
        if (!d->Visible) continue;
        const int len = lengths[static_cast<size_t>(i)];
        if (breakAfter) {
            newRow();
            breakAfter = false;
        }
        // The counterpart of the fit test in the search above, including the strict comparison: a
        // tab ending exactly at the limit counts as too long.
        if (FMultiLine && (reverse ? x - len <= -u : x + len >= u)) {
            if (x == (reverse ? -FMargin : FMargin))
                breakAfter = true;
            else
                newRow();
        }
        if (reverse) {
            d->RawRect = TRect(x - len, rowTop, x, rowTop + fd);
            // The mirror image of the step in the standard sequence: x goes left by the length
            // less step plus 1.
            x += step - len - 1;
        } else {
            d->RawRect = TRect(x, rowTop, x + len, rowTop + fd);
            x += len - step + 1;
        }
        d->Row = row;
    }
    if (reverse) {
        // The exact distance is not critical for drawing, since InitialTabOffset subtracts the
        // first tab's position again. What counts is that the tabs are all moved by the same
        // amount.
        const int shift = FMultiLine ? Width() : std::abs(x);
        for (int i = 0; i < n; ++i) {
            TKwTabData* d = FTabData->Items(i);
            if (!d->Visible) continue;
            d->RawRect.Left += shift;
            d->RawRect.Right += shift;
        }
    }
    const bool fixedLength = horizontal ? FTabWidth > 0 : FTabHeight > 0;
    // Tabs of a fixed length keep it, so stretching the rows is left out for them.
    if (FMultiLine && FAlignTabs && !fixedLength) AlignRows(UsableLength() - (FRowExtent - 1) * FRowIndent);
}

// Stretches the tabs of each row until it fills U. Relies on the tabs being in the order in which
// CalcMetrics placed them.
void TKwCustomTabControl::AlignRows(int U) {
    const bool reverse = FTabSequence == tsReverse;
    for (int row = 0; row < FRowExtent; ++row) {
        std::vector<TKwTabData*> tabs;
        for (int i = 0; i < TabCount(); ++i) {
            TKwTabData* d = FTabData->Items(i);
            if (d->Visible && d->Row == row) tabs.push_back(d);
        }
        if (tabs.empty()) continue;
        int span = reverse ? tabs.front()->RawRect.Right - tabs.back()->RawRect.Left
                           : tabs.back()->RawRect.Right - tabs.front()->RawRect.Left;
        // The selected tab is drawn 2 pixels wider on either side, and any tab may become the
        // selected one.
        if (FTabStyle == tsRoundCorners) span += 4;
        const int spare = U - span;
        // A full row, or one with a tab that is too long, is left alone; nothing is ever made
        // narrower here.
        if (spare < 1) continue;
        const int count = static_cast<int>(tabs.size());
        // Shares out the spare pixels, the remainder going to the first tabs one by one. 11 pixels
        // over 3 tabs give 4, 4 and 3, and the later tabs start 4 and 8 further on.
        const int q = spare / count, r = spare % count;
        int moved = 0;
        for (int k = 0; k < count; ++k) {
            const int grow = q + (k < r ? 1 : 0);
            TRect& rr = tabs[static_cast<size_t>(k)]->RawRect;
            if (reverse) {
                // A reversed row starts at the right, so the growth so far pushes both edges left
                // and the tab's own growth goes to its left edge.
                rr.Right -= moved;
                rr.Left -= moved + grow;
            } else {
                rr.Left += moved;
                rr.Right += moved + grow;
            }
            moved += grow;
        }
    }
}

bool TKwCustomTabControl::ScrollerNeededNow() const {
    if (FMultiLine) return false;
    const int last = GetLastVisible(), first = GetFirstVisible();
    if (last < 0) return false;
    // Leaves out the room of the scroller itself, since the question is whether the tabs fit
    // without one.
    const int a = IndexWidth() - 2 * FMargin - ButtonsLength();
    // How far the strip reaches from its start, the last tab's slant
    // included: a reversed strip ends at its last tab's left, not at 0.
    const TRect& f = FTabData->Items(first)->RawRect;
    const TRect& l = FTabData->Items(last)->RawRect;
    const int reach = FTabSequence == tsStandard ? l.Right - (f.Left - FMargin) : f.Right + FMargin - l.Left;
    return a < reach;
}

void TKwCustomTabControl::CheckCalcNeeded() {
    if (!FCalcNeeded) return;
    // Cleared before the work, because Realign leads to AdjustClientRect, which calls this method
    // again while the mark is set.
    FCalcNeeded = false;
    CalcMetrics();
    // Regions belong to rectangles and shapes of the old layout, and the cache compares rectangles
    // only.
    FRegionCache->Clear();
    const int oldFirst = FFirstTabInView;
    // Must be known before the search below: TabInView reads it, and without a scroller it accepts
    // any visible tab.
    FScrollerNeeded = ScrollerNeededNow();
    const int first = GetFirstVisible();
    if (FScrollerNeeded) {
        // Each candidate is asked as the strip's start, not against the old
        // start (a hidden first tab keeps a stale rectangle).
        FFirstTabInView = std::max(oldFirst, 0);
        while (FFirstTabInView < TabCount() && !TabInView(FFirstTabInView)) ++FFirstTabInView;
        if (FFirstTabInView >= TabCount()) {
            // No tab from the old start onward can begin the strip, so the search turns back from
            // there. If that fails too, the first visible tab is used.
            FFirstTabInView = oldFirst - 1;
            while (FFirstTabInView >= 0 && !TabInView(FFirstTabInView)) --FFirstTabInView;
            if (FFirstTabInView < 0) FFirstTabInView = first;
        }
    } else {
        FFirstTabInView = first;
    }
    // The selection moves to a tab that can be selected.
    int result = -1;
    if (first >= 0 && FTabIndex >= 0) {
        int i = FTabIndex;
        while (i < TabCount() && !CanSelectTab(i)) ++i;
        if (i >= TabCount()) {
            // An index equal to the count arises when the last tab has just gone. The search then
            // goes back from the tab before it.
            i = FTabIndex == TabCount() ? FTabIndex - 1 : FTabIndex;
            while (i >= 0 && !CanSelectTab(i)) --i;
        }
        result = i;
    }
    if (result != -1) {
        if (result != FTabIndex) {
            // CanSelectTab has already asked whether the change is allowed. Asking a second time
            // would raise the event twice and, in the page control, run the page switch again.
            TFlagUp skip(FSkipCanSelect);
            SetTabIndex(result);
        } else {
            // The selection stays the same, but the new layout may have put its tab in a back row
            // or out of view, and SetTabIndex corrects that.
            SetTabIndex(result);
        }
    }
    // The controls on the card have to move only if its inner area changed. AlignControls records
    // the area they were last aligned to.
    if (GetDisplayRect() != FLastDisplayRect) Realign();
}

int TKwCustomTabControl::InitialTabOffset() const {
    if (FFirstTabInView < 0 || FFirstTabInView >= TabCount()) return 0;
    const int b = FMargin + (FTabStyle == tsRoundCorners ? 2 : 0);
    const TRect& r = FTabData->Items(FFirstTabInView)->RawRect;
    // The amount to subtract so that the first tab in view begins at the margin. If that tab
    // starts at 184 in the layout and the margin is 0, the offset is 184 and the tabs before it
    // fall outside the strip. Round corners keep 2 pixels for the widened selected tab.
    return FTabSequence == tsStandard ? r.Left - b : r.Right + b;
}

TRect TKwCustomTabControl::CalcTabRect(int Index) const {
    const TKwTabData* d = FTabData->Items(Index);
    TRect r = d->RawRect;
    // Rows further back are moved along by one indent each, in the direction in which the strip
    // runs.
    const int shift = d->Row * FRowIndent * (FTabSequence == tsReverse ? -1 : 1);
    r.Left += shift;
    r.Right += shift;
    if (FTabStyle == tsRoundCorners && Index == FTabIndex) {
        // The selected round tab is raised and widened by 2 pixels so that it overlaps its
        // neighbours. Its base stays where it was, on the card's edge.
        r.Left -= 2;
        r.Right += 2;
        r.Top -= 2;
    }
    return r;
}

// Turns a layout point, with x along the strip and y from the outer edge to the card, into a point
// of the control. With tabs at the bottom y counts upward from the lower edge. On the left x runs
// from bottom to top: with a strip from 0 to 99 and no offset, (10, 3) becomes (3, 89).
TPoint TKwCustomTabControl::CalcMapPoint(TPoint P) const {
    const TRect i = IndexRect();
    const int o = InitialTabOffset();
    const bool standard = FTabSequence == tsStandard;
    const int x = P.x, y = P.y;
    switch (FTabOrientation) {
    case toTop: return standard ? TPoint(x + i.Left - o, y + i.Top) : TPoint(x + i.Right - o, y + i.Top);
    case toLeft: return standard ? TPoint(y + i.Left, i.Bottom + o - x) : TPoint(y + i.Left, o + i.Top - x);
    case toBottom: return standard ? TPoint(x + i.Left - o, i.Bottom - y) : TPoint(x + i.Right - o, i.Bottom - y);
    default: return standard ? TPoint(i.Right - y, x + i.Top - o) : TPoint(i.Right - y, i.Bottom + x - o);
    }
}

TRect TKwCustomTabControl::CalcMapRect(const TRect& R) const {
    const TPoint a = CalcMapPoint(TPoint(R.Left, R.Top)), b = CalcMapPoint(TPoint(R.Right, R.Bottom));
    TRect r(a.x, a.y, b.x, b.y);
    // Mirrored orientations exchange the corners, so left may come out greater than right until
    // this puts them in order.
    NormalizeRect(r);
    return r;
}

std::vector<TPoint> TKwCustomTabControl::CalcMappedTabRegionPts(int Index) const {
    std::vector<TPoint> pts = CalcTabRegionPts(Index);
    for (TPoint& p : pts) p = CalcMapPoint(p);
    return pts;
}

// Gives the outline in layout coordinates, from the base's left end round to its right end, with
// the base itself left open. Others depend on this form: the card drawing takes the last point as
// the end of its gap, and CalcTabDrawCommands checks the number of points.
std::vector<TPoint> TKwCustomTabControl::CalcTabRegionPts(int Index) const {
    const TRect r = CalcTabRect(Index);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom, H = B - T, k = FCutCornerSize;
    std::vector<TPoint> pts;
    switch (FTabStyle) {
    case tsSingleSlant:
        pts = FSoftCorners ? std::vector<TPoint>{{L, B}, {L, T + 2}, {L + 2, T}, {R - H - 4, T}, {R - H + 2, T + 2}, {R, B}}
                           : std::vector<TPoint>{{L, B}, {L, T + 2}, {L + 2, T}, {R - H, T}, {R, B}};
        break;
    case tsDoubleSlant:
        pts = FSoftCorners
                  ? std::vector<TPoint>{{L, B}, {L + H - 2, T + 2}, {L + H + 4, T}, {R - H - 4, T}, {R - H + 2, T + 2}, {R, B}}
                  : std::vector<TPoint>{{L, B}, {L + H, T}, {R - H, T}, {R, B}};
        break;
    case tsCutCorner: pts = {{L, B}, {L, T}, {R - k, T}, {R, T + k}, {R, B}}; break;
    case tsRoundCorners: pts = {{L, B}, {L, T + 2}, {L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B}}; break;
    case tsBackSlant:
        pts = FSoftCorners ? std::vector<TPoint>{{L, B}, {L + H - 2, T + 2}, {L + H + 4, T}, {R - 2, T}, {R, T + 2}, {R, B}}
                           : std::vector<TPoint>{{L, B}, {L + H, T}, {R - 2, T}, {R, T + 2}, {R, B}};
        break;
    }
    return pts;
}

bool TKwCustomTabControl::TabInView(int Index) const {
    if (Index < 0 || Index >= TabCount()) return false;
    const TKwTabData* d = FTabData->Items(Index);
    if (!d->Visible) return false;
    if (!FScrollerNeeded) return true;
    // Here the scroller exists, so its two halves are subtracted as well, unlike in
    // ScrollerNeededNow.
    const int a = IndexWidth() - 2 * GetScrollerSize() - 2 * FMargin - ButtonsLength();
    const int o = InitialTabOffset();
    // A tab has to start at or after the offset and end inside the free length. With an offset of
    // 184 and 100 free, a tab from 184 to 274 is in view, while one ending at 290 is not. Partly
    // visible tabs do not count.
    if (FTabSequence == tsStandard) return d->RawRect.Left >= o && d->RawRect.Right - o <= a;
    return o >= d->RawRect.Right && o - d->RawRect.Left <= a;
}

// Gives the card belonging to a row. The cards behind are moved away from the front one by the row
// distance and the indent, like their tabs, which gives the look of a stack.
TRect TKwCustomTabControl::CalcMappedCardRect(int Row) const {
    const TRect w = WholeRect();
    TRect r;
    if (TabCount() == 0 && FShowCard) {
        r = w;
    } else {
        const int fd = FFixedDimension;
        // With a strip depth of 39 and a row distance of 17, card 0 begins at 39 and card 1 at 22.
        // The lower edge of card 1 goes up by the same 17.
        const int ih = IndexHeight() - Row * (fd - FRowOverlap);
        const int d = Row * (fd - FRowOverlap);
        const int e = Row * FRowIndent;
        // The indent left over at the far end. Of two rows with an indent of 5, the front card
        // ends 5 pixels early and the back card starts 5 pixels late, so both have the same
        // length.
        const int ri = FRowIndent * (FRowExtent - Row - 1);
        const bool standard = FTabSequence == tsStandard;
        switch (FTabOrientation) {
        case toTop:
            r = standard ? TRect(w.Left + e, w.Top + ih, w.Right - ri, w.Bottom - d)
                         : TRect(w.Left + ri, w.Top + ih, w.Right - e, w.Bottom - d);
            break;
        case toLeft:
            r = standard ? TRect(w.Left + ih, w.Top + ri, w.Right - d, w.Bottom - e)
                         : TRect(w.Left + ih, w.Top + e, w.Right - d, w.Bottom - ri);
            break;
        case toBottom:
            r = standard ? TRect(w.Left + e, w.Top + d, w.Right - ri, w.Bottom - ih)
                         : TRect(w.Left + ri, w.Top + d, w.Right - e, w.Bottom - ih);
            break;
        default:
            r = standard ? TRect(w.Left + d, w.Top + e, w.Right - ih, w.Bottom - ri)
                         : TRect(w.Left + d, w.Top + ri, w.Right - ih, w.Bottom - e);
            break;
        }
    }
    // The control is too small for this card. The empty rectangle tells DrawCard to draw nothing.
    if (r.Right < r.Left || r.Bottom < r.Top) return TRect();
    if (!FShowCard) {
        switch (FTabOrientation) {
        // Without a card just the line along the tabs should show, so the other three sides are
        // pushed 3 pixels out of the control.
        case toTop: r = TRect(r.Left - 3, r.Top, r.Right + 3, r.Bottom + 3); break;
        case toLeft: r = TRect(r.Left, r.Top - 3, r.Right + 3, r.Bottom + 3); break;
        case toBottom: r = TRect(r.Left - 3, r.Top - 3, r.Right + 3, r.Bottom); break;
        default: r = TRect(r.Left - 3, r.Top - 3, r.Right, r.Bottom + 3); break;
        }
    }
    return r;
}

TRect TKwCustomTabControl::GetDisplayRect() const {
    // With no card there is no room for child controls. This rectangle lies outside the control,
    // so an aligned child is out of sight.
    if (!FShowCard) return TRect(-2, -2, -1, -1);
    TRect r = CalcMappedCardRect(0);
    if (FShowCardFrame && FShowFullFrame) {
        // Keeps the children off the frame. Right and bottom need no change, because the card's
        // values name the frame pixels and a client rectangle excludes its own end.
        ++r.Left;
        ++r.Top;
        // The shadow takes two pixels at the right and at the bottom, and the frame has moved
        // inward by as much.
        if (FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow) {
            r.Right -= 2;
            r.Bottom -= 2;
        }
    } else if (FShowCardFrame) {
        if (FTabOrientation == toTop) ++r.Top;
        ++r.Right;
        ++r.Bottom;
    } else {
        if (!FShowFullFrame) {
            if (FTabOrientation == toLeft) --r.Left;
            if (FTabOrientation == toBottom) ++r.Bottom;
            if (FTabOrientation == toRight) ++r.Right;
        }
        ++r.Right;
        ++r.Bottom;
    }
    return r;
}

void TKwCustomTabControl::AdjustClientRect(TRect& Rect) {
    // The inner area depends on the thickness of the strip, so the layout has to be current. While
    // loading, the stored thickness is used instead.
    if (FCalcNeeded && !Loading()) CheckCalcNeeded();
    Rect = GetDisplayRect();
    inherited::AdjustClientRect(Rect);
}

void TKwCustomTabControl::AlignControls(TControl* AControl, TRect& Rect) {
    // The buttons come first because they are placed by their own rules and not by an alignment.
    // AlignScroller may create its button here.
    AlignScroller();
    AlignCloseButton();
    AlignMenuButton();
    FLastDisplayRect = GetDisplayRect();
    inherited::AlignControls(AControl, Rect);
}

// Turns the rows round as a ring until the row of this tab is in front, so the tabs keep their
// order and their neighbours. Just the row number and the vertical position change.
void TKwCustomTabControl::BringTabToFrontRow(int Tab) {
    if (!FMultiLine || Tab < 0 || Tab >= TabCount()) return;
    int m = 0;
    for (int i = 0; i < TabCount(); ++i) m = std::max(m, FTabData->Items(i)->Row);
    if (m == 0) return;
    std::vector<std::pair<int, int>> rowY(static_cast<size_t>(m + 1), {0, 0});
    std::vector<bool> seen(static_cast<size_t>(m + 1), false);
    for (int i = 0; i < TabCount(); ++i) {
        const TKwTabData* d = FTabData->Items(i);
        if (!d->Visible || seen[static_cast<size_t>(d->Row)]) continue;
        seen[static_cast<size_t>(d->Row)] = true;
        // One visible tab is enough to learn where a row lies. The positions are collected before
        // any tab is moved, since the loop below overwrites them.
        rowY[static_cast<size_t>(d->Row)] = {d->RawRect.Top, d->RawRect.Bottom};
    }
    // Read once before the loop, which changes the Row of this very tab.
    const int tabRow = FTabData->Items(Tab)->Row;
    for (int i = 0; i < TabCount(); ++i) {
        TKwTabData* d = FTabData->Items(i);
        if (!d->Visible) continue;
        // With rows 0 to 2 and the tab in row 2, row 2 becomes (2 + 2 - 2 + 1) % 3 = 0, row 0
        // becomes 1 and row 1 becomes 2.
        d->Row = (d->Row + m - tabRow + 1) % (m + 1);
        d->RawRect.Top = rowY[static_cast<size_t>(d->Row)].first;
        d->RawRect.Bottom = rowY[static_cast<size_t>(d->Row)].second;
    }
    FRegionCache->Clear();
}

// --- the buttons at the end of the strip ------------------------------------------------

int TKwCustomTabControl::GetScrollerSize() const {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(Font());
    const bool horizontalText = FTextOrientation == orHorizontal;
    const int s = scratch.Canvas()->TextHeight("A") + (horizontalText ? 4 : 2);
    const bool horizontalStrip = Horizontal(FTabOrientation);
    // Where the tab thickness is fixed the buttons grow with it; otherwise it is an upper limit. A
    // text height of 13 gives 17: with a thickness of 22 the button stays at 17, and with a fixed
    // one of 30 it grows to 28.
    if ((horizontalText && horizontalStrip && FTabHeight > 0) || (!horizontalText && !horizontalStrip && FTabWidth > 0))
        return std::max(s, FFixedDimension - 2);
    return std::min(s, FFixedDimension - 2);
}

int TKwCustomTabControl::GetCloseButtonSize() const {
    return FShowCloseButton && TabCount() > 0 ? GetScrollerSize() : 0;
}

int TKwCustomTabControl::GetMenuButtonSize() const {
    return FShowMenuButton && TabCount() > 0 ? GetScrollerSize() : 0;
}

// The room the shown close and menu buttons take at the end of the strip.
int TKwCustomTabControl::ButtonsLength() const {
    // Each button brings a gap of 2 pixels: two buttons of 17 take 38. The flags are tested here
    // as well as in the size methods, so a button that is off takes no gap either.
    return (FShowCloseButton ? GetCloseButtonSize() + 2 : 0) + (FShowMenuButton ? GetMenuButtonSize() + 2 : 0);
}

// A button of Along pixels along the strip, AlongOffset pixels in from the
// strip's end (the close button sits at the end, the menu button next to it,
// the scroller next to that), 2 pixels off the strip's card side.
TRect TKwCustomTabControl::ButtonBounds(int AlongOffset, int Along) const {
    const TRect i = IndexRect();
    const int s = GetScrollerSize(), m = FMargin;
    const bool standard = FTabSequence == tsStandard;
    switch (FTabOrientation) {
    case toTop: {
        // With the strip ending at 297, a button of 17, no margin, an offset of 19 and a shadow, x
        // is 297 - 17 - 19 - 1 = 260. In the reverse sequence the strip ends at the left, so the
        // offset counts from there.
        const int x = standard ? i.Right - Along - m - AlongOffset + (FShowShadow ? -1 : 1) : i.Left + m + AlongOffset;
        return Bounds(x, i.Bottom - s - 2, Along, s);
    }
    case toBottom: {
        const int x = standard ? i.Right - Along - m + 1 - AlongOffset : i.Left + m + AlongOffset;
        return Bounds(x, i.Top + 2, Along, s);
    }
    case toLeft: {
        // Tabs on the left run from bottom to top, so the end of the strip is its upper end.
        const int y = standard ? i.Top + m + AlongOffset : i.Bottom - Along - m + 1 - AlongOffset;
        return Bounds(i.Right - s - 2, y, s, Along);
    }
    default: {
        const int y = standard ? i.Bottom - Along - m + 1 - AlongOffset : i.Top + m + AlongOffset;
        return Bounds(i.Left + 2, y, s, Along);
    }
    }
}

// A button made with this control as owner and parent (which may align this
// control again meanwhile), hidden in the designer, framed in the flat colour.
template <class B>
B* TKwCustomTabControl::MakeButton() {
    B* button;
    {
        // The button's constructor makes this control its parent, which can align the children
        // before the new pointer is stored. Without the flag the align methods would find no
        // button and make another one.
        TFlagUp making(FMakingButton);
        button = new B(this);
    }
    button->ControlStyle << csNoDesignVisible;
    button->SetFrameColor(AdjustColor(FFlatColor, FFlatColorAdjustment));
    return button;
}

void TKwCustomTabControl::CreateScroller() {
    FScroller = MakeButton<TKwTabScroller>();
    // Replaces the handlers the scroller's constructor installed for itself, so the halves call
    // the control's own virtual route.
    FScroller->OnDownLeftClick = TNotifyEvent(this, &TKwCustomTabControl::ScrollDownLeftClickHandler);
    FScroller->OnUpRightClick = TNotifyEvent(this, &TKwCustomTabControl::ScrollUpRightClickHandler);
}

void TKwCustomTabControl::CreateCloseButton() {
    FCloseButton = MakeButton<TKwTabCloseButton>();
    FCloseButton->OnCloseClick = TNotifyEvent(this, &TKwCustomTabControl::CloseButtonClickHandler);
}

void TKwCustomTabControl::CreateMenuButton() { FMenuButton = MakeButton<TKwTabMenuButton>(); }

void TKwCustomTabControl::AlignScroller() {
    if (Loading() || FMakingButton) return;
    if (!FScrollerNeeded) {
        // A scroller that is not needed is parked just outside the upper left corner and keeps its
        // size, so it can come back without being created again.
        if (FScroller) FScroller->SetBounds(-FScroller->Width() - 1, -FScroller->Height() - 1, FScroller->Width(),
                                            FScroller->Height());
        return;
    }
    if (!FScroller) CreateScroller();
    FScroller->SetOrientation(Horizontal(FTabOrientation) ? orHorizontal : orVertical);
    const int s = GetScrollerSize();
    // Two halves of s pixels share one line of frame, hence 2 * s - 1. ButtonsLength moves the
    // scroller past the close and menu buttons.
    FScroller->SetBoundsRect(ButtonBounds(ButtonsLength(), 2 * s - 1));
    FScroller->SetVisible(true);
}

void TKwCustomTabControl::AlignCloseButton() {
    if (Loading() || FMakingButton || !FShowCloseButton) return;
    if (!FCloseButton) CreateCloseButton();
    FCloseButton->SetBoundsRect(ButtonBounds(0, GetScrollerSize()));
    FCloseButton->SetVisible(true);
}

void TKwCustomTabControl::AlignMenuButton() {
    if (Loading() || FMakingButton || !FShowMenuButton) return;
    if (!FMenuButton) CreateMenuButton();
    // Next to the close button if there is one, with a gap of 2; otherwise right at the end of the
    // strip.
    FMenuButton->SetBoundsRect(ButtonBounds(FShowCloseButton ? GetCloseButtonSize() + 2 : 0, GetScrollerSize()));
    FMenuButton->SetVisible(true);
}

// The buttons show the state of this paint (the scroller's halves, the close
// button without a selection).
void TKwCustomTabControl::DrawControlButtons() {
    if (FScroller) FScroller->Invalidate();
    if (FCloseButton && FShowCloseButton) FCloseButton->Invalidate();
    if (FMenuButton && FShowMenuButton) FMenuButton->Invalidate();
}

// The right or upper half goes toward the later tabs for a strip that runs
// that way: top, left and bottom in the standard sequence, right reversed.
void TKwCustomTabControl::ScrollUpRightClickHandler(TObject*) {
    // With tabs on the left in the standard sequence both sides are true, so the scroll goes
    // forward. On the right in the standard sequence they differ, so the upper half goes back.
    ScrollTabs((FTabOrientation != toRight) == (FTabSequence == tsStandard));
}

void TKwCustomTabControl::ScrollDownLeftClickHandler(TObject*) {
    ScrollTabs((FTabOrientation != toRight) != (FTabSequence == tsStandard));
}

void TKwCustomTabControl::CloseButtonClickHandler(TObject*) { CloseActiveTab(); }

// --- selection and input ----------------------------------------------------------------

int TKwCustomTabControl::TabAtPos(int X, int Y) {
    // A hit test on a stale layout would name the wrong tab, so the layout is renewed first.
    CheckCalcNeeded();
    if (TabCount() == 0 || FFirstTabInView < 0) return -1;
    const TPoint p(X, Y);
    auto hit = [&](int i) {
        if (!TabInView(i)) return false;
        const TRect r = CalcMappedTabRect(i);
        if (!PtInNormalizedRect(r, p)) return false;
        // The rectangle is a quick first test. The region decides, because the rectangles of
        // slanted tabs overlap and a corner may belong to the neighbour.
        HRGN region = CalcTabRegion(i, r);
        return region ? PtInRegion(region, X, Y) != FALSE : true;
    };
    // The selected tab is painted over its neighbours, so it wins where they overlap.
    if (FTabIndex >= 0 && FTabIndex < TabCount() && hit(FTabIndex)) return FTabIndex;
    const int n = TabCount();
    for (int k = 0; k < n; ++k) {
        // Goes on from the first tab in view. Of two overlapping tabs the earlier one is painted
        // on top, and it is also the first to be found here.
        const int i = (FFirstTabInView + k) % n;
        if (i != FTabIndex && hit(i)) return i;
    }
    return -1;
}

bool TKwCustomTabControl::CanSelectTab(int Index) {
    if (TabCount() == 0 || Index < 0 || Index >= TabCount()) return false;
    const TKwTabData* d = FTabData->Items(Index);
    // In the designer a disabled tab can still be selected, so that its page can be edited.
    if (!d->Visible || !(d->Enabled || ComponentState().Contains(csDesigning))) return false;
    bool allow = true;
    // Asks only about a real change. In the page control Changing also switches the page, so a
    // caller that gets true has to go on and set the index; calling this just to find out has an
    // effect.
    if (Index != FTabIndex) Changing(Index, allow);
    return allow;
}

void TKwCustomTabControl::SetTabIndex(int Index) {
    if (Loading()) {
        // The tabs may not have been read yet, so the index is stored unchecked; Loaded calls this
        // method again.
        FTabIndex = Index;
        return;
    }
    // The close button looks disabled without a selection, the menu checks it.
    auto repaintButtons = [this] {
        if (FCloseButton && FShowCloseButton) FCloseButton->Invalidate();
        if (FMenuButton && FShowMenuButton) FMenuButton->Invalidate();
    };
    if (Index < 0 || Index >= TabCount()) {
        if (FTabIndex != -1) {
            // An index out of range clears the selection. Neither Change nor PageChange is raised
            // in this case.
            FTabIndex = -1;
            InvalidateControl();
        }
        repaintButtons();
        return;
    }
    const int oldIndex = FTabIndex, oldFirst = FFirstTabInView;
    // Three cases need no question: the index is the same, the caller has already asked, or a page
    // that is active already is just having its tab marked. The latter two set FSkipCanSelect.
    const bool allowed = Index == FTabIndex || FSkipCanSelect || CanSelectTab(Index);
    if (!allowed) {
        repaintButtons();
        return;
    }
    FTabIndex = Index;
    if (!FScrollerNeeded) {
        // Without a scroller, a tab in a back row is turned to the front. In a single row this has
        // no effect.
        BringTabToFrontRow(Index);
    } else if (Index < FFirstTabInView) {
        // A tab before the visible part becomes the first one. For a tab after it, the start moves
        // on until the tab fits, at the latest until it is the first itself.
        FFirstTabInView = Index;
    } else {
        while (!TabInView(Index) && FFirstTabInView < Index) ++FFirstTabInView;
    }
    if (oldFirst != FFirstTabInView || oldIndex != FTabIndex) {
        InvalidateControl();
        if (FScroller) FScroller->Invalidate();
        if (oldIndex != FTabIndex) {
            // Raised after the index and the first tab in view are settled, so a handler sees the
            // final state. Scrolling alone does not count as a change.
            Change();
            PageChange();
        }
    }
    repaintButtons();
}

void TKwCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (!Enabled()) return;
    const int tab = TabAtPos(X, Y);
    // MouseMove starts a drag from this tab, so it is remembered even if nothing further happens
    // here.
    FMouseDownTab = tab;
    if (tab < 0 || !FTabData->Items(tab)->Enabled) return;
    // A click on the tab already selected moves the focus to the strip. If the focus is refused,
    // no click is reported.
    if (TabStop() && tab == FTabIndex) {
        if (CanFocus()) SetFocus();
        if (!Focused()) return;
    }
    SetTabIndex(tab);
    // A refused selection leaves FTabIndex as it was, and then there was no click on this tab.
    if (FTabIndex == tab) TabClick();
}

void TKwCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    const int n = TabCount();
    if (n == 0) return;
    const bool standard = FTabSequence == tsStandard;
    // On the left the first tab is at the bottom, so Home, which stands for the upper or left end,
    // has to begin with the last tab.
    const bool flipped = (FTabOrientation == toLeft) == standard;   // toLeft standard, others reverse
    int result = FTabIndex;
    auto search = [&](int from, int step) {
        for (int i = from; i >= 0 && i < n; i += step) {
            // Coming to the selected tab first means that there is nothing selectable nearer to
            // that end, so the selection stays.
            if (i == FTabIndex) return FTabIndex;
            if (CanSelectTab(i)) return i;
        }
        return FTabIndex;
    };
    // After the last tab comes the first, before the first the last (also
    // from no selection); one round at most.
    auto stepFrom = [&](int step) {
        int i = FTabIndex;
        // At most one round. From index -1 a step forward reaches 0 and a step back goes to the
        // last tab. With 3 tabs, a step forward from 2 wraps to 0.
        for (int k = 0; k < n; ++k) {
            i += step;
            if (i < 0) i = n - 1;
            else if (i >= n) i = 0;
            if (i == FTabIndex) return FTabIndex;
            if (CanSelectTab(i)) return i;
        }
        return FTabIndex;
    };
    switch (Key) {
    case VK_HOME: result = flipped ? search(n - 1, -1) : search(0, 1); break;
    case VK_END: result = flipped ? search(0, 1) : search(n - 1, -1); break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        const bool leftUp = Key == VK_LEFT || Key == VK_UP;
        bool next;
        // On the left the strip runs upward, so in the standard sequence the up key leads to the
        // next tab.
        if (FTabOrientation == toLeft)
            next = standard ? leftUp : !leftUp;
        else
            next = standard ? !leftUp : leftUp;
        result = stepFrom(next ? 1 : -1);
        break;
    }
    default: return;
    }
    if (result != FTabIndex && result >= 0) {
        {
            // The tab was found with CanSelectTab, which has already asked whether the change is
            // allowed.
            TFlagUp skip(FSkipCanSelect);
            SetTabIndex(result);
        }
        TabClick();
    }
}

void TKwCustomTabControl::ScrollTabs(bool Forward) {
    CheckCalcNeeded();
    const int old = FFirstTabInView;
    const int last = GetLastVisible(), first = GetFirstVisible();
    // Scrolling forward makes sense only while the last visible tab is still cut off.
    if (Forward && FFirstTabInView < TabCount() - 1 && last >= 0 && !TabInView(last)) {
        int f = FFirstTabInView + 1;
        for (; f < TabCount(); ++f) {
            // TabInView measures from the first tab in view, so each candidate has to be put in
            // that place before it is asked. Hidden tabs fail the test and are passed over.
            FFirstTabInView = f;
            if (TabInView(f)) break;
        }
        // No candidate was suitable, so the former start is put back and nothing is repainted.
        if (f >= TabCount()) FFirstTabInView = old; else InvalidateControl();
    } else if (!Forward && FFirstTabInView > 0 && first >= 0 && !TabInView(first)) {
        int f = FFirstTabInView - 1;
        for (; f >= 0; --f) {
            FFirstTabInView = f;
            if (TabInView(f)) break;
        }
        if (f < 0) FFirstTabInView = old; else InvalidateControl();
    }
}

bool TKwCustomTabControl::CanClose() {
    // Starts as false, so without an OnClose handler that agrees, no tab is closed.
    bool allow = false;
    OnClose(this, allow);
    return allow;
}

void TKwCustomTabControl::CloseActiveTab() {
    if (FTabIndex >= 0 && CanClose()) DestroyActiveTab();
}

void TKwCustomTabControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        // New text sizes need a new layout. The message then goes on to the base class after the
        // switch.
        Rebuild();
        break;
    case CM_PARENTCOLORCHANGED:
        // The base class handles the message first; the background then follows the parent only if
        // it is set to do so.
        inherited::Dispatch(Message);
        if (FParentBackgroundColor && Parent()) {
            FBackgroundColor = Parent()->Color();
            InvalidateControl();
        }
        return;
    case CM_COLORCHANGED:
        if (FUseColoredTabs) {
            // With coloured tabs the picture uses the tabs' own colours, so the strip need not
            // repaint. The children may still follow this control's colour and are told.
            NotifyControls(CM_PARENTCOLORCHANGED);
            return;
        }
        inherited::Dispatch(Message);
        InvalidateControl();
        return;
    // Reports the background as erased. Paint copies a complete picture, and erasing beforehand
    // would just flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_TIMER:
        // Ends hot tracking when the mouse left the tabs without a move over us.
        if (FHotTrackTimer && Message.WParam == static_cast<WPARAM>(FHotTrackTimer)) {
            POINT p{};
            GetCursorPos(&p);
            const TPoint client = ScreenToClient(TPoint(p.x, p.y));
            if (TabAtPos(client.x, client.y) < 0) StopHotTracking();
            return;
        }
        break;
    case WM_SIZE:
        inherited::Dispatch(Message);
        Rebuild();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateControl(); break;
    // Without this answer the form's own key handling would take the arrow keys, and KeyDown would
    // not see them.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case CM_DIALOGCHAR:
        if (CanFocus()) {
            for (int i = 0; i < TabCount(); ++i) {
                const TKwTabData* d = FTabData->Items(i);
                if (!d->Enabled || !d->Visible || !IsAccel(static_cast<Word>(Message.WParam), d->Caption)) continue;
                // The key counts as handled once a caption matches, even if the focus or the
                // selection is then refused. The first matching tab wins.
                Message.Result = 1;
                SetFocus();
                if (Focused()) {
                    SetTabIndex(i);
                    if (FTabIndex == i) TabClick();
                }
                return;
            }
        }
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

// --- painting ---------------------------------------------------------------------

namespace {
// FDrawCommands is a flat list of integers. A code below cmdStart stands alone, while cmdStart and
// the higher ones are followed by an x and a y. Code that walks the list must step by 1 or 3
// accordingly.
constexpr int cmdPen = 0, cmdStart = 2, cmdMove = 3, cmdLine = 4, cmdShadow30 = 5, cmdShadow15 = 6;
bool Slanted(TKwTabStyle s) { return s == tsSingleSlant || s == tsDoubleSlant || s == tsBackSlant; }
// Grows the rectangle by a at the left and right and by b at the top and bottom; negative values
// shrink it.
void Inflate(TRect& r, int a, int b) {
    r.Left -= a;
    r.Right += a;
    r.Top -= b;
    r.Bottom += b;
}
void Shift(TRect& r, int dx, int dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}
}  // namespace

void TKwCustomTabControl::PaintBackground(TCanvas* Canvas, const TRect& Rect, bool& Handled) {
    // A handler that sets Handled to true takes over the whole background, and Paint then draws
    // none of its own.
    OnPaintBackground(this, Canvas, Rect, Handled);
}
void TKwCustomTabControl::PaintTabBackground(TCanvas* Canvas, int Index, const TRect& Rect, bool& Handled) {
    OnPaintTabBackground(this, Canvas, Index, Rect, Handled);
}
void TKwCustomTabControl::PaintCardBackground(TCanvas* Canvas, int Row, const TRect& Rect, bool& Handled) {
    OnPaintCardBackground(this, Canvas, Row, Rect, Handled);
}
void TKwCustomTabControl::GetTextColor(int Index, TKwTextStyle Style, bool& Handled, TColor& Color) {
    OnGetTextColor(this, Index, Style, Color, Handled);
}

TColor TKwCustomTabControl::CardColor(int) const {
    // The card takes the colour of the selected tab so that the two look like one sheet. The base
    // class ignores the row.
    if (FUseColoredTabs && FTabIndex >= 0 && FTabIndex < TabCount()) return FTabData->Items(FTabIndex)->Color;
    return Color();
}

// The whole picture goes to the off-screen buffer and reaches the window in
// one copy.
void TKwCustomTabControl::Paint() {
    FPaintedOnce = true;
    // The last chance to renew a stale layout; the drawing below relies on valid rectangles.
    CheckCalcNeeded();
    if (!FPaintBuffer) FPaintBuffer = std::make_unique<TBitmap>();
    if (FPaintBuffer->Width() != Width() || FPaintBuffer->Height() != Height()) FPaintBuffer->SetSize(Width(), Height());
    TCanvas* c = FPaintBuffer->Canvas();
    if (!FDrawFont) FDrawFont = std::make_unique<TFont>();
    // Drawing starts from a copy of the font, which SelectDrawFont makes bold or turns as a tab
    // needs it.
    FDrawFont->Assign(Font());
    const TRect w = WholeRect();
    // WholeRect names the last pixels, while filling and copying exclude the end, so 1 is added.
    const TRect all(w.Left, w.Top, w.Right + 1, w.Bottom + 1);
    bool handled = false;
    PaintBackground(c, all, handled);
    if (!handled) {
        if (FTransparent) {
            DrawParentImage(this, c);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(FBackgroundColor);
            c->FillRect(all);
        }
    }
    AlignCloseButton();
    AlignMenuButton();
    AlignScroller();
    DrawControlButtons();
    // A repaint is a hot-tracking one only while it covers no more than the
    // strip: a whole repaint waiting as well (the window uncovered, the
    // selection changed by a key) draws the card's shadow.
    if (FHotTrackPaintOnly) {
        const TRect strip = IndexRect();
        RECT box{};
        // The clip box excludes its right and bottom ends and the strip includes its own, hence
        // the + 1 in the comparison.
        if (GetClipBox(Canvas()->Handle(), &box) != NULLREGION &&
            (box.left < strip.Left || box.top < strip.Top || box.right > strip.Right + 1 || box.bottom > strip.Bottom + 1))
            FHotTrackPaintOnly = false;
    }
    FSkippedTabs = 0;
    try {
        DrawTabs(c);
    } catch (...) {
        // The mark must not outlast a failed paint, or the next full repaint would leave out the
        // shadow.
        FHotTrackPaintOnly = false;
        throw;
    }
    FHotTrackPaintOnly = false;
    // The indicator was inverted onto the window. It is put into the new picture too, so that
    // inverting it again later still removes it.
    if (FMoveIndicatorShown) InvertIndicator(c->Handle(), FMoveIndicatorRect);
    Canvas()->CopyRect(all, c, all);
}

// Back to front: in a row the later tab first, so each covers the slanted end
// of the next; back rows under the cards of the rows in front; the selected
// tab over its neighbours; the front card last.
void TKwCustomTabControl::DrawTabs(TCanvas* c) {
    const int n = TabCount();
    auto before = [this](int i) { return FFirstTabInView >= 0 && i < FFirstTabInView; };
    if (n > 0) {
        int front = -1;
        for (int i = 0; i < n && front < 0; ++i)
            if (FTabData->Items(i)->Visible && FTabData->Items(i)->Row == 0) front = i;
        // Starts with the tab before the first one of the front row and goes backward round the
        // list. With tabs 0 to 5, three to a row, and 3 to 5 in front, the order is 2, 1, 0, 5, 4,
        // 3: the back row first.
        const int start = front <= 0 ? n - 1 : front - 1;
        int row = FRowExtent - 1;
        for (int k = 0; k < n; ++k) {
            const int i = (start - k + n) % n;
            const TKwTabData* d = FTabData->Items(i);
            if (!d->Visible || !TabInView(i) || before(i) || i == FTabIndex) continue;
            if (d->Row < row && row > 0) {
                // All tabs of the row behind are done, so its card may now cover their bases.
                DrawCard(c, row);
                row = d->Row;
            }
            DrawTab(c, i);
        }
        // The loop draws a card when it meets a tab of a nearer row. If the front row has nothing
        // but the selected tab, which is skipped, the card of row 1 is still due.
        if (row == 1) DrawCard(c, 1);
    }
    if (FTabIndex >= 0 && FTabIndex < n && !before(FTabIndex) && TabInView(FTabIndex)) DrawTab(c, FTabIndex);
    // The front card covers the bases of the tabs and leaves its top line open under the selected
    // one.
    DrawCard(c, 0);
}

HRGN TKwCustomTabControl::CalcTabRegion(int Index, const TRect& Mapped) {
    // The returned region belongs to the cache. The caller may use it but must not delete it or
    // keep it beyond a new layout.
    if (HRGN known = FRegionCache->Find(Mapped)) return known;
    const std::vector<TPoint> pts = CalcMappedTabRegionPts(Index);
    if (pts.size() < 3) return nullptr;
    std::vector<POINT> poly;
    for (TPoint q : pts) poly.push_back(POINT{q.x, q.y});
    HRGN region = CreatePolygonRgn(poly.data(), static_cast<int>(poly.size()), ALTERNATE);
    if (!region) throw EKwTabControlError("Error creating region");
    // From here on the cache owns the region and frees it when the entry is dropped.
    FRegionCache->Add(Mapped, region);
    return region;
}

// A failure while drawing a tab (a paint handler's own among them) ends the
// paint and goes on to the caller, with the buffer's device context as it
// was before the tab.
void TKwCustomTabControl::DrawTab(TCanvas* c, int Index) {
    try {
        const TRect mapped = CalcMappedTabRect(Index);
        const TRect clip = c->ClipRect();
        // A tab wholly outside the area to be drawn is skipped before a region is made for it.
        if (mapped.Left >= clip.Right || mapped.Right < clip.Left || mapped.Top >= clip.Bottom || mapped.Bottom < clip.Top)
            return;
        if (HRGN region = CalcTabRegion(Index, mapped)) {
            HDC dc = c->Handle();
            const int saved = SaveDC(dc);
            if (!saved) throw EKwTabControlError("Error saving device context");
            try {
                // Keeps the background, the image and the text inside the outline, so the drawing
                // code below can fill plain rectangles.
                SelectClipRgn(dc, region);
                DrawTabBackground(c, Index, mapped);
                DrawTabFace(c, Index, mapped);
            } catch (...) {
                RestoreDC(dc, saved);
                throw;
            }
            // The clip region is removed before the outline is drawn. A polygon region leaves out
            // its right and lower edge pixels, and the outline runs over them.
            RestoreDC(dc, saved);
        }
        FDrawCommands.clear();
        // Marks the start of the list: 0 as the first value stands for a tab, and DrawCard puts 1
        // there for a card.
        AddCommandPt(cmdStart, TPoint(0, Index));
        CalcTabDrawCommands(Index);
        ProcessCommands(c);
    } catch (...) {
        ++FSkippedTabs;
        c->Brush()->SetStyle(bsSolid);
        throw;
    }
}

void TKwCustomTabControl::DrawTabBackground(TCanvas* c, int Index, const TRect& Rect) {
    bool handled = false;
    PaintTabBackground(c, Index, Rect, handled);
    if (handled) return;
    const TKwTabData* d = FTabData->Items(Index);
    TColor fill, base, shade;
    if (FUseColoredTabs) {
        fill = base = d->Color;
        // White gets the button face colour as its darker partner; any other colour is darkened by
        // calculation.
        shade = (ColorToRGB(d->Color) & 0xFFFFFF) == 0xFFFFFF ? clBtnFace : DarkerColor(d->Color, 30);
    } else {
        fill = Color();
        base = FTabColors->Unselected();
        shade = FTabColors->Shadow();
    }
    const TRect r(Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1);
    // The selected tab gets no gradient. A flat fill is needed for it to run into the card without
    // a visible edge.
    if (Index != FTabIndex && FUseGradients && IsFullColorSupported()) {
        switch (FTabOrientation) {
        case toTop: PaintGradient(c, r, KwCommon::gdHorizontalEnd, base, shade); break;
        case toLeft: PaintGradient(c, r, KwCommon::gdVerticalEnd, base, shade); break;
        // At the bottom and on the right the colours change places, so the gradient is mirrored
        // together with the strip.
        case toBottom: PaintGradient(c, r, KwCommon::gdHorizontalEnd, shade, base); break;
        case toRight: PaintGradient(c, r, KwCommon::gdVerticalEnd, shade, base); break;
        }
        return;
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Index == FTabIndex ? fill : base);
    c->FillRect(r);
}

TRect TKwCustomTabControl::CalcTabFaceRect(TRect F) const {
    const int w = F.Width(), h = F.Height(), k = FCutCornerSize;
    const bool horizontal = Horizontal(FTabOrientation), horizontalText = FTextOrientation == orHorizontal;
    const TKwTabOrientation o = FTabOrientation;
    switch (FTabStyle) {
    case tsSingleSlant:
        // A tab of 86 by 22 shrinks to (1, 1, 85, 21), loses 24 at the right and moves 3 to (4, 1,
        // 64, 21). After 2 more at the top and the last pixel all round it is (5, 4, 63, 20): the
        // 58 by 16 that TabExtentFromFace started from.
        Inflate(F, -1, -1);
        if (horizontal) {
            F.Right -= 2 * GetTabOffset(h) + 2;
            Shift(F, 3, 0);
            if (o == toTop) F.Top += 2;
            else {
                F.Bottom -= 2;
                Shift(F, 0, 1);
            }
        } else if (o == toLeft) {
            F.Top += 2 * GetTabOffset(w) + 2;
            Shift(F, 0, -1);
        } else {
            F.Bottom -= 2 * GetTabOffset(w) + 2;
            Shift(F, 0, 3);
        }
        break;
    case tsDoubleSlant:
        if (horizontal) {
            Inflate(F, 1, -1);
            Inflate(F, -GetTabOffset(h), 0);
            Shift(F, 1, 0);
            if (o == toTop) F.Top += 2;
            else {
                F.Bottom -= 2;
                Shift(F, 0, 1);
            }
        } else {
            Inflate(F, -1, 1);
            Inflate(F, 0, -GetTabOffset(w));
            F.Bottom += 2;
            Shift(F, 0, 1);
        }
        break;
    case tsCutCorner:
        if (horizontalText == horizontal) {
            // The cut lies along the text.
            if (horizontal) {
                // With a cut of 6, a tab of 78 by 23 becomes (9, 1, 69, 22), then (9, 4, 69, 22),
                // and with the last pixel all round (10, 5, 68, 21), again a face of 58 by 16.
                Inflate(F, -k - 3, -1);
                if (o == toTop) F.Top += 3;
                else {
                    F.Bottom -= 3;
                    Shift(F, 0, 1);
                }
            } else {
                Inflate(F, -1, -k - 3);
                if (o == toLeft) F.Left += 5;
                else {
                    F.Right -= 5;
                    Shift(F, 1, 0);
                }
            }
        } else if (horizontal) {
            Inflate(F, -4, -1);
            if (o == toTop) F.Top += k + 3;
            else {
                F.Bottom -= k + 3;
                Shift(F, 0, 1);
            }
        } else {
            Inflate(F, -1, -4);
            if (o == toLeft) F.Left += k + 5;
            else {
                F.Right -= k + 5;
                Shift(F, 1, 0);
            }
        }
        break;
    case tsRoundCorners:
        if (horizontalText) Inflate(F, -4, -2);
        else Inflate(F, -2, -4);
        break;
    case tsBackSlant:
        Inflate(F, -1, -1);
        if (horizontal) {
            F.Left += 2 * GetTabOffset(h) + 2;
            Shift(F, -3, 0);
            if (o == toTop) F.Top += 2;
            else {
                F.Bottom -= 2;
                Shift(F, 0, -1);
            }
        } else if (o == toLeft) {
            F.Bottom -= 2 * GetTabOffset(w) + 2;
            Shift(F, 0, 1);
        } else {
            F.Top += 2 * GetTabOffset(w) + 2;
            Shift(F, 0, -3);
        }
        break;
    }
    // Slanted tabs at the sides keep 2 pixels at their outer edge, the left one for tabs on the
    // left and the right one for tabs on the right.
    if (Slanted(FTabStyle) && !horizontal) {
        if (o == toLeft) F.Left += 2;
        else F.Right -= 2;
        if (o == toRight) Shift(F, 1, 0);
    }
    // Takes back the 2 pixels that TabExtentFromFace added to the face in either direction.
    Inflate(F, -1, -1);
    return F;
}

void TKwCustomTabControl::SelectDrawFont(TCanvas* c, bool Bold) const {
    c->SetFont(FDrawFont ? FDrawFont.get() : Font());
    if (Bold) c->Font()->SetStyle(c->Font()->Style() + TFontStyles{fsBold});
    int escapement = 0;
    // The unit is a tenth of a degree. Tabs on the right have text running downward at 270
    // degrees; elsewhere vertical text runs upward at 90.
    if (FTextOrientation == orVertical) escapement = FTabOrientation == toRight ? 2700 : 900;
    c->Font()->SetOrientation(escapement);
}

void TKwCustomTabControl::DrawTabFace(TCanvas* c, int Index, const TRect& Rect) {
    const TKwTabData* d = FTabData->Items(Index);
    const TRect F = CalcTabFaceRect(Rect);
    const bool hasImage = FImages && d->ImageIndex != -1;
    const int iw = hasImage ? FImages->Width() : 0, ih = hasImage ? FImages->Height() : 0;
    const int m = d->ImageIndex != -1 ? FImageMargin : 0;
    TRect text = F, image = F;
    // Splits the face into a part for the image and one for the text. The positions not listed
    // leave both at the full face, so the text lies over the image.
    switch (FImagePosition) {
    case ipLeft: text.Left += iw + m; image.Right = F.Left + iw; break;
    case ipTop: text.Top += ih + m; image.Bottom = F.Top + ih; break;
    case ipRight: text.Right -= iw + m; image.Left = F.Right - iw; break;
    case ipBottom: text.Bottom -= ih + m; image.Top = F.Bottom - ih; break;
    default: break;
    }
    if (hasImage) {
        int x = image.Left, y = image.Top;
        if (FImagePosition != ipStretch) {
            const int sx = image.Width() - iw, sy = image.Height() - ih;
            if (FImageAlignment == haCenter) x += sx / 2;
            else if (FImageAlignment == haRight) x += sx;
            if (FImageAlignmentVertical == vaCenter) y += sy / 2;
            else if (FImageAlignmentVertical == vaBottom) y += sy;
        }
        // Without a separate image for the disabled state the list is told to draw the normal one
        // as disabled. With one, that image is drawn as it is.
        if (d->DisabledIndex == -1) FImages->Draw(c, x, y, d->ImageIndex, d->Enabled);
        else FImages->Draw(c, x, y, d->Enabled ? d->ImageIndex : d->DisabledIndex, true);
    }

    // The bars along the outer edge: the selected tab's highlight and the hot tab's.
    auto bar = [&](TColor color) {
        TRect b = Rect;
        // The bar is placed one pixel outside the tab, and the clip region in DrawTab trims it to
        // the outline.
        Inflate(b, 1, 1);
        switch (FTabOrientation) {
        case toTop: b.Bottom = b.Top + 6; break;
        case toLeft: b.Right = b.Left + 6; break;
        case toBottom: b.Top = b.Bottom - 4; break;
        case toRight: b.Left = b.Right - 4; break;
        }
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(color);
        c->FillRect(b);
    };
    const bool hot = FHotTrack && d->Enabled && Index == FHotTabIndex;
    TColor color = clNone;
    bool handled = false;
    // Tested before the selection, so a selected tab under the mouse gets the hot colours.
    if (hot) {
        color = FHotTrackStyle == htsText ? FHotTrackColor : FTextColors->Selected();
        GetTextColor(Index, tsHotTrack, handled, color);
        if (FHotTrackStyle == htsTab)
            bar(FHotTrackColorType == htctActual ? FHotTrackColor : ComplementaryColor(FHotTrackColor, 140));
    } else if (Index == FTabIndex) {
        color = FTextColors->Selected();
        GetTextColor(Index, tsSelected, handled, color);
        if (FHotTrack && FHotTrackStyle == htsTab) bar(FTabColors->HighlightBar());
    } else if (d->Enabled) {
        color = FTextColors->Unselected();
        GetTextColor(Index, tsUnselected, handled, color);
    }
    // The focus rectangle marks a selected tab also when it has no caption.
    auto focusRect = [&] {
        // The text rectangle is used and not the extent of the text, so the mark also has a size
        // when the caption is empty.
        if (!FShowFocusRect || Index != FTabIndex || !Focused()) return;
        TRect f = text;
        if (Horizontal(FTabOrientation)) {
            Inflate(f, 1, 0);
            ++f.Bottom;
        } else {
            Inflate(f, 0, 1);
        }
        if (FTabStyle == tsRoundCorners) switch (FTabOrientation) {
            case toTop: ++f.Top; break;
            case toLeft: f.Left += 2; break;
            case toBottom: --f.Bottom; break;
            case toRight: f.Right -= 2; break;
            }
        c->Font()->SetOrientation(0);
        c->DrawFocusRect(f);
    };
    if (d->Caption.IsEmpty()) {
        focusRect();
        return;
    }

    const bool bold = FBoldCurrentTab && Index == FTabIndex;
    SelectDrawFont(c, bold);
    const bool horizontalText = FTextOrientation == orHorizontal;
    const std::vector<std::string> lines = Lines(d->Caption);
    std::vector<TSize> extents;
    int blockW = 0, blockH = 0;
    {
        TFont measure;
        measure.Assign(c->Font());
        // Lines are measured unrotated, so cx is the length of the text and cy its height
        // whichever way it is drawn. The copy taken above then restores the rotation.
        c->Font()->SetOrientation(0);
        for (const std::string& line : lines) {
            TSize s = c->TextExtent(MeasuredLine(line));
            extents.push_back(s);
            if (horizontalText) {
                blockW = std::max(blockW, static_cast<int>(s.cx));
                blockH += s.cy;
            } else {
                // Vertical lines stand side by side: their heights add up to the block's width,
                // and the longest line gives the block's height.
                blockW += s.cy;
                blockH = std::max(blockH, static_cast<int>(s.cx));
            }
        }
        c->Font()->Assign(&measure);
    }
    auto caption = [&](int dx, int dy, TColor col) {
        const int spareW = text.Width() - blockW, spareH = text.Height() - blockH;
        if (horizontalText) {
            int y = text.Top + (FTextAlignmentVertical == vaCenter ? spareH / 2 : FTextAlignmentVertical == vaBottom ? spareH : 0);
            for (size_t i = 0; i < lines.size(); ++i) {
                const int lw = extents[i].cx;
                int x = text.Left + (FTextAlignment == haCenter ? (text.Width() - lw) / 2
                                     : FTextAlignment == haRight ? text.Width() - lw : 0);
                int yy = y + dy;
                x += dx;
                DoTextOut(x, yy, col, true, c, AnsiString(lines[i].c_str()));
                y += extents[i].cy;
            }
            return;
        }
        if (FTabOrientation != toRight) {
            int x = text.Left + (FTextAlignment == haRight ? spareW : FTextAlignment == haCenter ? spareW / 2 : 0);
            for (size_t i = 0; i < lines.size(); ++i) {
                const int spare = text.Height() - extents[i].cx;
                // Text running upward starts at its lower end. Aligned to the top, the start
                // therefore moves up by all the spare length; aligned to the bottom, it stays at
                // the lower edge.
                int y = text.Bottom - (FTextAlignmentVertical == vaCenter ? spare / 2 : FTextAlignmentVertical == vaTop ? spare : 0);
                int xx = x + dx;
                y += dy;
                DoTextOut(xx, y, col, false, c, AnsiString(lines[i].c_str()));
                x += extents[i].cy;
            }
            return;
        }
        // Text running downward puts its first line at the right and the following ones to the
        // left of it, so the block is placed from its right side.
        int x = text.Right - (FTextAlignment == haLeft ? spareW : FTextAlignment == haCenter ? spareW / 2 : 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int spare = text.Height() - extents[i].cx;
            int y = text.Top + (FTextAlignmentVertical == vaCenter ? spare / 2 : FTextAlignmentVertical == vaBottom ? spare : 0);
            int xx = x + dx;
            y += dy;
            DoTextOut(xx, y, col, false, c, AnsiString(lines[i].c_str()));
            x -= extents[i].cy;
        }
    };
    if (d->Enabled) {
        caption(0, 0, color);
    } else {
        color = FTextColors->DisabledHighlight();
        GetTextColor(Index, tsDisabledHighlight, handled, color);
        // A disabled caption is drawn twice, first in the highlight colour one pixel lower and to
        // the right, then in the shadow colour on top, which makes it look engraved.
        caption(1, 1, color);
        handled = false;
        color = FTextColors->DisabledShadow();
        GetTextColor(Index, tsDisabledShadow, handled, color);
        caption(0, 0, color);
    }

    focusRect();
}

// One line of a caption: the character after a single "&" is underlined, a
// doubled "&&" shows one "&"; the pen point moves along the text.
void TKwCustomTabControl::DoTextOut(int& X, int& Y, TColor Color, bool HorizontalText, TCanvas* c,
                                    const AnsiString& Text) {
    // Treats the ampersands as MeasuredLine does, so the drawn text has the measured length.
    // "E&xit" gives the pieces "E", "x" underlined and "it".
    const std::string& s = Text.str();
    std::vector<std::pair<std::string, bool>> pieces;
    const size_t at = s.find('&');
    if (at == std::string::npos || at + 1 >= s.size()) {
        pieces.emplace_back(s, false);
    } else if (s[at + 1] == '&') {
        pieces.emplace_back(s.substr(0, at + 1) + s.substr(at + 2), false);
    } else {
        pieces.emplace_back(s.substr(0, at), false);
        pieces.emplace_back(s.substr(at + 1, 1), true);
        pieces.emplace_back(s.substr(at + 2), false);
    }
    // Text with a solid brush would paint a box over the gradient or the image behind it.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(static_cast<TColor>(ColorToRGB(Color)));
    for (const auto& [piece, underline] : pieces) {
        if (piece.empty()) continue;
        const TFontStyles style = c->Font()->Style();
        if (underline) c->Font()->SetStyle(style + TFontStyles{fsUnderline});
        const AnsiString text(piece.c_str());
        c->TextOut(X, Y, text);
        const int orientation = c->Font()->Orientation();
        // The advance is measured with the rotation off, as a length along the text, and is then
        // added in the direction of the text.
        c->Font()->SetOrientation(0);
        const int advance = c->TextExtent(text).cx;
        c->Font()->SetOrientation(orientation);
        if (underline) c->Font()->SetStyle(style);
        if (HorizontalText) X += advance;
        else if (FTabOrientation == toRight) Y += advance;
        else Y -= advance;
    }
    c->Brush()->SetStyle(bsSolid);
}

void TKwCustomTabControl::CalcTabDrawCommands(int Index) {
    const std::vector<TPoint> m = CalcMappedTabRegionPts(Index);
    const size_t n = m.size();
    // The outline is built elsewhere, so its number of points is checked before single points are
    // used. A new style needs an entry here as well as in CalcTabRegionPts.
    bool ok = false;
    switch (FTabStyle) {
    case tsSingleSlant:
    case tsBackSlant: ok = n == (FSoftCorners ? 6u : 5u); break;
    case tsDoubleSlant: ok = n == (FSoftCorners ? 6u : 4u); break;
    case tsCutCorner: ok = n == 5; break;
    case tsRoundCorners: ok = n == 6; break;
    }
    if (!ok) throw EKwTabControlError("Incorrect number of points in tab shape");
    AddCommand(cmdPen);
    if (FTabStyle != tsRoundCorners) {
        // The base toward the card stays open.
        AddCommandPt(cmdMove, m[0]);
        for (size_t i = 1; i < n; ++i) AddCommandPt(cmdLine, m[i]);
        return;
    }
    if (FTabOrientation == toLeft) {
        // LineTo leaves out the last pixel of a line. Starting two strokes from the same corner,
        // one toward the base and one along the edge, makes sure that the corner pixel is drawn.
        AddCommandPt(cmdMove, m[1]);
        AddCommandPt(cmdLine, m[0]);
        AddCommandPt(cmdMove, m[1]);
        AddCommandPt(cmdLine, m[2]);
        AddCommandPt(cmdMove, m[2]);
        for (int i : {3, 4, 5}) AddCommandPt(cmdLine, m[static_cast<size_t>(i)]);
        return;
    }
    AddCommandPt(cmdMove, m[4]);
    AddCommandPt(cmdLine, m[5]);
    AddCommandPt(cmdMove, m[4]);
    AddCommandPt(cmdLine, m[3]);
    AddCommandPt(cmdMove, m[3]);
    for (int i : {2, 1, 0}) AddCommandPt(cmdLine, m[static_cast<size_t>(i)]);
}

// The soft shadow right of and below the card: two columns and rows blending
// black into the parent's picture.
void TKwCustomTabControl::AddShadow(TPoint C1, TPoint C2, TPoint C3) {
    // Leaving the shadow commands out of a repaint of the strip also saves ProcessCommands from
    // fetching the parent's picture.
    if (FHotTrackPaintOnly) return;
    AddCommandPt(cmdMove, TPoint(C1.x - 1, C1.y + 1));
    // The inner line next to the frame is blended more strongly than the outer one, so the shadow
    // fades outward.
    AddCommandPt(cmdShadow30, TPoint(C2.x - 1, C2.y - 1));
    AddCommandPt(cmdShadow30, TPoint(C3.x, C3.y - 1));
    AddCommandPt(cmdMove, TPoint(C1.x - 1, C1.y));
    AddCommandPt(cmdShadow15, C1);
    AddCommandPt(cmdShadow15, C2);
    AddCommandPt(cmdShadow15, C3);
    AddCommandPt(cmdShadow15, TPoint(C3.x, C3.y - 1));
}

void TKwCustomTabControl::CalcCardDrawCommands(int Row) {
    const TRect card = CalcMappedCardRect(Row);
    // The corners go clockwise from the upper left one: C0, C1, C2, C3.
    const TPoint C0(card.Left, card.Top), C1(card.Right, card.Top), C2(card.Right, card.Bottom),
        C3(card.Left, card.Bottom);
    auto move = [this](TPoint p) { AddCommandPt(cmdMove, p); };
    auto line = [this](TPoint p) { AddCommandPt(cmdLine, p); };
    auto pen = [this] { AddCommand(cmdPen); };
    const bool standardTop = FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow;
    const bool full = FShowFullFrame;
    const int sel = FTabIndex;
    // The card line gets a gap only if this is the front card and the selected tab really shows;
    // otherwise the frame is drawn closed.
    const bool front = Row == 0 && sel >= 0 && sel < TabCount() && TabInView(sel) &&
                       !(FFirstTabInView >= 0 && sel < FFirstTabInView);
    if (front) {
        const TRect t = CalcTabRect(sel);
        // G1 and G2 are the ends of the gap under the selected tab. The line stops at G1 and goes
        // on from G2, so tab and card form one surface. Both are mapped, so they suit the
        // orientation.
        TPoint G1 = CalcMapPoint(TPoint(t.Left + 1, t.Bottom));
        TPoint G2 = CalcMappedTabRegionPts(sel).back();
        if (FTabStyle != tsRoundCorners) {
            pen();
            switch (FTabOrientation) {
            case toTop:
                if (standardTop) {
                    // With a shadow the right and lower frame lines lie 2 pixels further in, which
                    // leaves the outer two columns and rows to AddShadow.
                    move(C0), line(G1), move(G2), line(TPoint(C1.x - 2, C1.y));
                    if (full) line(TPoint(C2.x - 2, C2.y - 2)), line(TPoint(C3.x, C3.y - 2)), line(TPoint(C0.x, C0.y - 1));
                    AddShadow(C1, C2, C3);
                } else if (full) {
                    move(C0), line(G1), move(G2), line(C1), line(C2), line(C3), line(C0);
                } else {
                    move(C0), line(G1), move(G2), line(TPoint(C1.x + 1, C1.y));
                }
                break;
            case toLeft:
                if (full) move(C0), line(C1), line(C2), line(C3), line(G1), move(G2), line(C0);
                else
                    move(TPoint(C3.x - 1, C3.y)), line(TPoint(G1.x - 1, G1.y)), move(TPoint(G2.x - 1, G2.y)),
                        line(TPoint(C0.x - 1, C0.y - 1));
                break;
            case toBottom:
                if (full)
                    move(C0), line(C1), line(C2), line(TPoint(G2.x - 1, G2.y)), move(TPoint(G1.x - 1, G2.y)), line(C3),
                        line(C0);
                else
                    move(TPoint(C2.x, C2.y + 1)), line(TPoint(G2.x - 1, G2.y + 1)), move(TPoint(G1.x - 1, G2.y + 1)),
                        line(TPoint(C3.x - 1, C3.y + 1));
                break;
            case toRight:
                if (full) move(C0), line(C1), line(G1), move(G2), line(C2), line(C3), line(C0);
                else
                    move(TPoint(C1.x + 1, C1.y)), line(TPoint(G1.x + 1, G1.y)), move(TPoint(G2.x + 1, G2.y)),
                        line(TPoint(C2.x + 1, C2.y + 1));
                break;
            }
            return;
        }
        // Round corners: the selected tab's right edge meets the card line in one pixel.
        auto pixelAtG2 = [&] { move(G2), line(G2), line(TPoint(G2.x + 1, G2.y)); };
        switch (FTabOrientation) {
        case toTop:
            if (standardTop) {
                pen(), move(TPoint(C3.x, C3.y - 2)), line(C0), line(G1), move(G2), line(TPoint(C1.x - 2, C1.y)),
                    line(TPoint(C2.x - 2, C2.y - 2)), line(TPoint(C3.x - 1, C3.y - 2));
                AddShadow(C1, C2, C3);
                pen(), pixelAtG2();
            } else if (full) {
                move(C3), pen(), line(C0), line(G1), move(G2), line(C1), line(C2), line(TPoint(C3.x - 1, C3.y));
                pixelAtG2();
            } else {
                pen(), move(C0), line(G1), move(G2), line(TPoint(C1.x + 1, C1.y));
                pixelAtG2();
            }
            break;
        case toLeft:
            if (full) move(C3), pen(), line(G1), move(G2), line(C0), line(C1), line(C2), line(TPoint(C3.x - 1, C3.y));
            else
                move(TPoint(C3.x - 1, C3.y)), pen(), line(TPoint(G1.x - 1, G1.y)), move(TPoint(G2.x - 1, G2.y)),
                    line(TPoint(C0.x - 1, C0.y));
            break;
        case toBottom:
            --G1.x;
            --G2.x;
            if (full) move(C3), pen(), line(C0), line(C1), line(C2), line(G2), move(G1), line(C3);
            else
                pen(), move(TPoint(C2.x, C2.y + 1)), line(TPoint(G2.x, G2.y + 1)), move(TPoint(G1.x, G2.y + 1)),
                    line(TPoint(C3.x - 1, C3.y + 1));
            break;
        case toRight:
            if (full)
                move(C3), pen(), line(C0), line(TPoint(C1.x + 1, C1.y)), move(C1), line(G1), move(G2), line(C2),
                    line(TPoint(C3.x - 1, C3.y));
            else
                pen(), move(TPoint(C1.x + 1, C1.y)), line(TPoint(G1.x + 1, G1.y)), move(TPoint(G2.x + 1, G2.y)),
                    line(TPoint(C2.x + 1, C2.y + 1));
            break;
        }
        return;
    }
    // No selected tab touches this card, so the line along the tabs has no gap.
    pen();
    if (standardTop) {
        move(C0), line(TPoint(C1.x - 2, C1.y)), line(TPoint(C2.x - 2, C2.y - 2)), line(TPoint(C3.x, C3.y - 2)), line(C0);
        AddShadow(C1, C2, C3);
        return;
    }
    move(C0), line(C1);
    if (full) line(C2), line(C3), line(C0);
}

void TKwCustomTabControl::ProcessCommands(TCanvas* c) {
    TColor frame = AdjustColor(FFlatColor, FFlatColorAdjustment);
    std::unique_ptr<TBitmap> parent;
    // Looks ahead for shadow commands, stepping by the length of each command. The parent's
    // picture is costly to get, so it is fetched once and only if a shadow follows.
    for (size_t i = 0; i < FDrawCommands.size(); i += FDrawCommands[i] >= cmdStart ? 3 : 1)
        if (FDrawCommands[i] == cmdShadow30 || FDrawCommands[i] == cmdShadow15) {
            parent = std::make_unique<TBitmap>();
            parent->SetSize(Width(), Height());
            DrawParentImage(this, parent->Canvas());
            break;
        }
    // Keeps its own record of the current point, because the shadow commands set pixels and need
    // the start of their line.
    TPoint pos = c->PenPos();
    for (size_t i = 0; i < FDrawCommands.size();) {
        const int code = FDrawCommands[i];
        if (code < cmdStart) {
            if (code == cmdPen) {
                c->Pen()->SetStyle(psSolid);
                c->Pen()->SetWidth(1);
                c->Pen()->SetColor(frame);
            }
            ++i;
            continue;
        }
        const TPoint p(FDrawCommands[i + 1], FDrawCommands[i + 2]);
        i += 3;
        switch (code) {
        case cmdStart: frame = AdjustColor(FFlatColor, FFlatColorAdjustment); break;
        case cmdMove:
            c->MoveTo(p.x, p.y);
            pos = p;
            break;
        case cmdLine:
            c->LineTo(p.x, p.y);
            pos = p;
            break;
        case cmdShadow30:
        case cmdShadow15: {
            const Byte weight = code == cmdShadow30 ? 30 : 15;
            auto blend = [&](int x, int y) {
                // Near the edge a shadow line may reach outside the picture; those pixels are
                // skipped.
                if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
                // Blends with the parent's picture and not with what is on the canvas. A pixel
                // touched by two lines gets the value of the last one and does not become darker
                // twice.
                c->SetPixels(x, y, BlendColors(clBlack, parent->Canvas()->Pixels(x, y), weight));
            };
            // Shadow lines are either vertical or horizontal. Both ends are included, and the
            // direction does not matter.
            if (pos.x == p.x) {
                for (int y = std::min(pos.y, p.y); y <= std::max(pos.y, p.y); ++y) blend(p.x, y);
            } else {
                for (int x = std::min(pos.x, p.x); x <= std::max(pos.x, p.x); ++x) blend(x, p.y);
            }
            c->MoveTo(p.x, p.y);
            pos = p;
            break;
        }
        default: break;
        }
    }
}

void TKwCustomTabControl::DrawCard(TCanvas* c, int Row) {
    const TRect r = CalcMappedCardRect(Row);
    if (IsNullRect(r)) return;
    TRect fill = r;
    if (FShowCard) {
        // The card's right and bottom name the frame pixels, and FillRect stops one short of its
        // end.
        ++fill.Right;
        ++fill.Bottom;
    }
    bool handled = false;
    PaintCardBackground(c, Row, fill, handled);
    if (!handled) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(CardColor(Row));
        c->FillRect(fill);
    }
    if (!FShowCardFrame) return;
    FDrawCommands.clear();
    AddCommandPt(cmdStart, TPoint(1, Row));
    CalcCardDrawCommands(Row);
    ProcessCommands(c);
}

// --- tab dragging ---------------------------------------------------------------------

TRect TKwCustomTabControl::CalcMoveIndicatorRect(int Target) const {
    const TRect t = CalcMappedTabRect(Target);
    // A tab moved to an earlier place ends up before the target, and one moved to a later place
    // ends up after it. The arrow is put at the matching edge; the reverse sequence exchanges the
    // sides.
    const bool before = FTabSequence == tsStandard ? Target < FTabIndex : Target > FTabIndex;
    const int h = FFixedDimension / 2;
    const TKwTabStyle st = FTabStyle;
    const bool singleOrDouble = st == tsSingleSlant || st == tsDoubleSlant;
    const bool doubleOrBack = st == tsDoubleSlant || st == tsBackSlant;
    const bool cutOrRound = st == tsCutCorner || st == tsRoundCorners;
    int a0 = 0, a1 = 0;   // along the strip
    switch (FTabOrientation) {
    case toTop:
    case toBottom:
        if (before) {
            // The arrow is 15 pixels along the strip and 8 across: for a left edge at 100 it
            // covers 92 to 107. On a slanted edge it moves by half the thickness to sit at the
            // middle of the slope.
            a0 = t.Left - 8, a1 = t.Left + 7;
            if (doubleOrBack) a0 += h, a1 += h;
        } else {
            a0 = t.Right - 7, a1 = t.Right + 8;
            if (singleOrDouble) a0 -= h, a1 -= h;
            if (cutOrRound) ++a0, ++a1;
        }
        return FTabOrientation == toTop ? TRect(a0, t.Top - 2, a1, t.Top + 6) : TRect(a0, t.Bottom - 6, a1, t.Bottom + 2);
    case toLeft:
        if (before) {
            a0 = t.Bottom - 7, a1 = t.Bottom + 8;
            if (doubleOrBack) a0 -= h, a1 -= h;
            if (cutOrRound) ++a0, ++a1;
        } else {
            a0 = t.Top - 8, a1 = t.Top + 7;
            if (singleOrDouble) a0 += h, a1 += h;
        }
        return TRect(t.Left - 2, a0, t.Left + 6, a1);
    default:
        if (before) {
            a0 = t.Top - 8, a1 = t.Top + 7;
            if (doubleOrBack) a0 += h + 1, a1 += h + 1;
        } else {
            a0 = t.Bottom - 7, a1 = t.Bottom + 8;
            if (singleOrDouble) a0 -= h, a1 -= h;
            if (cutOrRound) ++a0, ++a1;
        }
        return TRect(t.Right - 5, a0, t.Right + 3, a1);
    }
}

// An arrow head pointing toward the card, in the button shadow colour,
// inverted onto the picture so that a second call takes it away.
void TKwCustomTabControl::InvertIndicator(HDC DC, const TRect& Rect) const {
    const int w = Rect.Width(), h = Rect.Height();
    if (!DC || w <= 0 || h <= 0) return;
    TBitmap bmp;
    bmp.SetSize(w, h);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnShadow);
    c->FillRect(TRect(0, 0, w, h));
    // The triangles are black, and black leaves a pixel unchanged when the picture is combined by
    // exclusive or. What remains of the rectangle is the arrow.
    c->Brush()->SetColor(clBlack);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(clBlack);
    auto triangle = [c](TPoint a, TPoint b, TPoint d) { c->Polygon(std::vector<TPoint>{a, b, d}); };
    switch (FTabOrientation) {
    case toTop:
        triangle({0, 0}, {8, 8}, {0, 8});
        triangle({7, 8}, {15, 0}, {15, 8});
        break;
    case toLeft:
        triangle({1, 0}, {8, 0}, {8, 8});
        triangle({-1, 15}, {8, 7}, {8, 15});
        break;
    case toBottom:
        triangle({-1, 8}, {-1, -1}, {8, -1});
        triangle({7, -1}, {15, 0}, {15, 8});
        break;
    case toRight:
        triangle({0, 0}, {7, 0}, {0, 7});
        triangle({0, 7}, {8, 15}, {0, 15});
        break;
    }
    BitBlt(DC, Rect.Left, Rect.Top, w, h, c->Handle(), 0, 0, SRCINVERT);
}

// The indicator straddles the strip's outer edge, so it is inverted on the
// top-level window with its children (this control among them) not clipped:
// the nearest there is to the screen. It is also inverted in this control's
// picture while shown, so a repaint of the control keeps it.
void TKwCustomTabControl::DrawMoveTabIndicator(const TRect& Rect) {
    if (!HandleAllocated()) return;
    TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    if (!top->HandleAllocated()) return;
    HDC dc = GetDCEx(top->Handle(), nullptr, DCX_CACHE);
    if (!dc) return;
    // The rectangle belongs to this control, but the drawing goes to the top-level window, so the
    // corner is converted by way of the screen.
    const TPoint origin = top->ScreenToClient(ClientToScreen(Rect.TopLeft()));
    InvertIndicator(dc, TRect(origin.x, origin.y, origin.x + Rect.Width(), origin.y + Rect.Height()));
    ReleaseDC(top->Handle(), dc);
}

void TKwCustomTabControl::HideMoveIndicator() {
    if (!FMoveIndicatorShown) return;
    FMoveIndicatorShown = false;
    // Draws the arrow once more in the same place, which removes it. The rectangle must be the one
    // used for showing it.
    DrawMoveTabIndicator(FMoveIndicatorRect);
}

void TKwCustomTabControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    inherited::DragOver(Source, X, Y, State, Accept);
    // The indicator and the scrolling serve the moving of this control's own tabs; other drags are
    // left to the inherited handling.
    if (!AllowTabDragging || Source != this) return;
    if (State == dsDragLeave) {
        HideMoveIndicator();
        FDragTargetTab = -1;
        return;
    }
    const int tab = TabAtPos(X, Y);
    if (tab < 0) {
        // Made at the first need and owned by the control. It starts with the delay, and the first
        // tick changes to the shorter or longer interval used for repeating.
        if (!FDragScrollTimer) {
            FDragScrollTimer = new TTimer(this);
            FDragScrollTimer->SetOnTimer(TNotifyEvent(this, &TKwCustomTabControl::DragScrollTick));
        }
        FDragScrollTimer->SetInterval(static_cast<UINT>(FDragScrollDelay));
        FDragScrollTimer->SetEnabled(true);
    }
    // Dropping a tab on itself is not accepted, since it would move nothing.
    Accept = tab >= 0 && tab != FTabIndex;
    // While the mouse stays over the same tab the indicator is already right; inverting it again
    // would make it disappear.
    if (tab == FDragTargetTab) return;
    HideMoveIndicator();
    if (Accept) {
        FMoveIndicatorRect = CalcMoveIndicatorRect(tab);
        DrawMoveTabIndicator(FMoveIndicatorRect);
        FMoveIndicatorShown = true;
    }
    FDragTargetTab = tab;
}

void TKwCustomTabControl::DragScrollTick(TObject*) {
    FDragScrollTimer->SetInterval(static_cast<UINT>(FDragScrollInterval));
    // The timer can tick once more around the end of a drag; it then has nothing to scroll.
    if (!Dragging()) return;
    try {
        POINT p{};
        GetCursorPos(&p);
        const TPoint m = ScreenToClient(TPoint(p.x, p.y));
        int dir = 0;   // 1 forward, -1 backward
        switch (FTabOrientation) {
        case toTop:
        case toBottom: dir = m.x < 0 ? -1 : m.x >= Width() ? 1 : 0; break;
        // On the left the strip runs upward, so the mouse above the control means forward.
        case toLeft: dir = m.y < 0 ? 1 : m.y >= Height() ? -1 : 0; break;
        case toRight: dir = m.y < 0 ? -1 : m.y >= Height() ? 1 : 0; break;
        }
        if (FTabSequence == tsReverse) dir = -dir;
        if (dir != 0) {
            // The indicator belongs to the old picture.
            HideMoveIndicator();
            // Forgetting the target lets the next DragOver show the indicator again, even over the
            // same tab.
            FDragTargetTab = -1;
            ScrollTabs(dir > 0);
        }
    } catch (...) {
        FDragScrollTimer->SetEnabled(false);
        throw;
    }
}

void TKwCustomTabControl::DragDrop(TObject* Source, int X, int Y) {
    if (Source == this && AllowTabDragging) {
        if (FDragScrollTimer) FDragScrollTimer->SetEnabled(false);
        HideMoveIndicator();
        FDragTargetTab = -1;
        const int tab = TabAtPos(X, Y);
        // On the dragged tab itself nothing moves.
        if (tab >= 0 && tab != FTabIndex) ActiveTabMoved(tab);
    }
    inherited::DragDrop(Source, X, Y);
}

// A drag refused or cancelled over us leaves neither indicator nor timer.
void TKwCustomTabControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (FDragScrollTimer) FDragScrollTimer->SetEnabled(false);
    // Also covers a drag that ends somewhere else, where DragDrop of this control is not called.
    HideMoveIndicator();
    FDragTargetTab = -1;
    FMouseDownTab = -1;
    inherited::DoEndDrag(Target, X, Y);
}

// --- hot tracking -------------------------------------------------------------------

void TKwCustomTabControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (!ComponentState().Contains(csDesigning) && (FHotTrack || FTabHints)) {
        const int tab = TabAtPos(X, Y);
        const TRect strip = IndexRect();
        const bool inStrip = X >= strip.Left && X <= strip.Right && Y >= strip.Top && Y <= strip.Bottom;
        if (tab >= 0) {
            // Works only when the mouse enters another tab, so moving about within one causes no
            // repaint.
            if (tab != FHotTabIndex) {
                FHotTabIndex = tab;
                if (FHotTrack) {
                    // Set together with invalidating just the strip. Paint checks whether more
                    // than the strip has to be drawn and then drops the mark.
                    FHotTrackPaintOnly = true;
                    const RECT r{strip.Left, strip.Top, strip.Right + 1, strip.Bottom + 1};
                    InvalidateRect(Handle(), &r, FALSE);
                }
                if (FTabHints) {
                    Application->CancelHint();
                    ReplaceHint(FTabData->Items(tab)->Hint);
                }
                // A control gets no mouse move when the mouse leaves it. The timer looks at the
                // cursor every 60 milliseconds, and the WM_TIMER branch ends the tracking.
                if (!FHotTrackTimer) FHotTrackTimer = SetTimer(Handle(), 1, 60, nullptr);
            }
        } else {
            if (FTabHints && (FHotTabIndex != -1 || inStrip)) Application->CancelHint();
            StopHotTracking();
            // No hint over the empty part of the strip until the mouse leaves it.
            if (FTabHints && inStrip) ReplaceHint("");
        }
    }
    inherited::MouseMove(Shift, X, Y);
    // A drag needs the left button held and a press that began on an enabled tab. Asking for
    // Dragging avoids starting a second one with each further move.
    if (AllowTabDragging && Shift.Contains(ssLeft) && FMouseDownTab >= 0 && FMouseDownTab < TabCount() &&
        FTabData->Items(FMouseDownTab)->Enabled && !Dragging())
        BeginDrag(false);
}

// The control's own hint is kept while a tab's hint stands in for it, also
// for a control made in code (not loaded).
void TKwCustomTabControl::ReplaceHint(const AnsiString& Value) {
    // Saves the hint only at the first replacement. Going from tab to tab would otherwise save the
    // hint of a tab as the control's own.
    if (!FHintReplaced) {
        FSavedHint = Hint();
        FHintReplaced = true;
    }
    SetHint(Value);
}

// Hot tracking serves both the highlight and the tab hints: with both off
// the timer that ends it has nothing left to do.
void TKwCustomTabControl::SetHotTrack(bool v) {
    if (v == FHotTrack) return;
    FHotTrack = v;
    if (!FHotTrack && !FTabHints) CancelHotTrackTimer();
}

void TKwCustomTabControl::SetTabHints(bool v) {
    if (v == FTabHints) return;
    FTabHints = v;
    if (!FHotTrack && !FTabHints) CancelHotTrackTimer();
}

void TKwCustomTabControl::CancelHotTrackTimer() {
    if (FHotTrackTimer) {
        if (HandleAllocated()) KillTimer(Handle(), FHotTrackTimer);
        // Cleared even without a window, so that MouseMove starts a new timer when it is needed.
        FHotTrackTimer = 0;
    }
}

void TKwCustomTabControl::StopHotTracking() {
    CancelHotTrackTimer();
    if (FHotTabIndex != -1) {
        FHotTabIndex = -1;
        if (HandleAllocated()) {
            const TRect strip = IndexRect();
            const RECT r{strip.Left, strip.Top, strip.Right + 1, strip.Bottom + 1};
            // As in MouseMove, only the strip changes its look, so only the strip is repainted.
            FHotTrackPaintOnly = true;
            InvalidateRect(Handle(), &r, FALSE);
        }
    }
    if (FTabHints && FHintReplaced) {
        FHintReplaced = false;
        // Gives the control its own hint back once no tab's hint stands in for it.
        SetHint(FSavedHint);
    }
}

// ===========================================================================
// TKwTabSheet

KW_IMPLEMENT_CLASS(TKwTabSheet)
void TKwTabSheet::DescribeClass(TClassBuilder<TKwTabSheet>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    using T = TKwTabSheet;
    c.Property("Color", &T::SheetColor, &T::SetSheetColor).Default(clBtnFace);
    c.Property("DisabledIndex", &T::DisabledIndex, &T::SetDisabledIndex).Default(-1);
    c.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
    // Not stored, because the order in which the sheets are written already gives their places;
    // GetChildren hands them out in page order.
    c.Property("PageIndex", &T::PageIndex, &T::SetPageIndex).Stored(false);
    c.Property("TabEnabled", &T::TabEnabled, &T::SetTabEnabled).Default(true);
    c.Property("TabVisible", &T::TabVisible, &T::SetTabVisible).Default(true);
    c.Property("Left", &T::Left, &T::SetLeft).Stored(false);
    c.Property("Top", &T::Top, &T::SetTop).Stored(false);
    c.Property("Width", &T::Width, &T::SetWidth).Stored(false);
    c.Property("Height", &T::Height, &T::SetHeight).Stored(false);
    // A sheet fills its page control's card: its alignment is not a setting of its own.
    WithdrawPublishedProperty(StaticClass(), "Align");
    // Its page control shows and hides it: whether it shows is read, never stored.
    WithdrawPublishedProperty(StaticClass(), "Visible");
    c.Property("OnShow", &T::OnShow);
    c.Property("OnHide", &T::OnHide);
    c.Property("OnPaintBackground", &T::OnPaintBackground);
}

TKwTabSheet::TKwTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
    // A sheet starts hidden; ChangeActivePage shows the one that is active.
    FVisible = false;
    ControlStyle << csAcceptsControls << csOpaque << csNoDesignVisible;
    SetAlign(alClient);
    FColor = clBtnFace;
    FParentColor = false;
}

// Leaves the page control before the sheet is gone, so its list and its tabs do not keep a dead
// sheet.
TKwTabSheet::~TKwTabSheet() { SetPageControl(nullptr); }

void TKwTabSheet::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The page control decides which sheet shows and calls the base class's SetVisible directly to get
// past this refusal.
void TKwTabSheet::SetSheetVisible(bool) { throw EKwTabControlError("You cannot change the Visible property of a page"); }

int TKwTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    const auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TKwTabSheet::SetPageIndex(int Value) {
    if (!FPageControl) return;
    const int last = FPageControl->PageCount() - 1;
    if (Value < 0 || Value > last)
        throw EKwTabControlError(Format("%d is an invalid PageIndex value. PageIndex must be between 0 and %d", Value,
                                        last));
    // The old place has to be read before the list is changed, for the erase and for the report at
    // the end.
    const int old = PageIndex();
    auto& pages = FPageControl->FPages;
    pages.erase(pages.begin() + old);
    // The sheet is already out of the list, so Value is its final place: of A, B, C, moving A to 2
    // gives B, C, A.
    pages.insert(pages.begin() + Value, this);
    FPageControl->RebuildPages();
    FPageControl->TabOrderChange(old, Value);
}

int TKwTabSheet::TabIndex() const {
    if (!FTabVisible || !FPageControl) return -1;
    // Counts the sheets with a tab that stand before this one. With a hidden B between A and C,
    // sheet C has page index 2 but tab index 1.
    int n = 0;
    for (TKwTabSheet* p : FPageControl->FPages) {
        if (p == this) return n;
        if (p->FTabVisible) ++n;
    }
    return -1;
}

void TKwTabSheet::SetPageControl(TKwPageControl* Value) {
    if (Value == FPageControl) return;
    // Order matters: leave the old control while the pointer to it is set, change the parent, then
    // join the new one. RemovePage and InsertPage maintain FPageControl, so it is not written
    // here.
    if (FPageControl) FPageControl->RemovePage(this);
    SetParent(Value);
    if (Value) Value->InsertPage(this);
}

void TKwTabSheet::ReadState(TReader* Reader) { inherited::ReadState(Reader); }

// A sheet read inside a page control joins it.
void TKwTabSheet::SetParentComponent(TComponent* Value) {
    if (auto* pages = dynamic_cast<TKwPageControl*>(Value)) {
        SetPageControl(pages);
        return;
    }
    inherited::SetParentComponent(Value);
}

void TKwTabSheet::Changed() {
    // The tab data is a copy of the sheet's properties, so any change to them has to be carried
    // over by a rebuild.
    if (FPageControl) FPageControl->RebuildPages();
}

void TKwTabSheet::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    Changed();
}
void TKwTabSheet::SetDisabledIndex(int Value) {
    if (Value == FDisabledIndex) return;
    FDisabledIndex = Value;
    Changed();
}
void TKwTabSheet::SetTabEnabled(bool Value) {
    if (Value == FTabEnabled) return;
    FTabEnabled = Value;
    Changed();
}
void TKwTabSheet::SetTabVisible(bool Value) {
    if (Value == FTabVisible) return;
    FTabVisible = Value;
    Changed();
}

void TKwTabSheet::SetSheetColor(TColor Value) {
    if (Value == Color()) return;
    if (FPageControl && !FPageControl->UseColoredTabs()) {
        // A sheet with a colour other than the page control's can be shown only with coloured
        // tabs, so that mode is switched on for the whole control.
        if (Value != FPageControl->Color()) FPageControl->SetUseColoredTabs(true);
        if (!FPageControl->UseColoredTabs() && Color() == Value) return;
    }
    TCustomControl::SetColor(Value);
    Changed();
}

void TKwTabSheet::AssignTo(TPersistent* Dest) {
    auto* d = dynamic_cast<TKwTabData*>(Dest);
    if (!d) {
        inherited::AssignTo(Dest);
        return;
    }
    // Copies what the strip needs to know. The tab keeps no link to its sheet; PageForTab finds
    // the sheet by counting.
    d->Caption = Caption();
    d->Color = Color();
    d->Enabled = FTabEnabled;
    d->Visible = FTabVisible;
    d->Hint = Hint();
    d->ImageIndex = FImageIndex;
    d->DisabledIndex = FDisabledIndex;
}

void TKwTabSheet::Paint() {
    bool handled = false;
    const TRect r = ClientRect();
    OnPaintBackground(this, Canvas(), r, handled);
    if (handled) return;
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
}

void TKwTabSheet::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        inherited::Dispatch(Message);
        // The caption is part of the tab's size, so a new text needs a new layout.
        Changed();
        return;
    case CM_SHOWINGCHANGED: {
        inherited::Dispatch(Message);
        // A failing handler must not stop the page change the user asked for.
        try {
            if (Showing())
                OnShow(this);
            else
                OnHide(this);
        } catch (...) {
            Application->HandleException(this);
        }
        return;
    }
    default: break;
    }
    inherited::Dispatch(Message);
}

// ===========================================================================
// TKwPageControl

KW_IMPLEMENT_CLASS(TKwPageControl)
void TKwPageControl::DescribeClass(TClassBuilder<TKwPageControl>& c) {
    using T = TKwPageControl;
    c.Property("ActivePage", &T::ActivePage, &T::SetActivePage);
    c.Property("ActivePageDefault", &T::ActivePageDefault);
    c.Property("SaveResources", &T::SaveResources, &T::SetSaveResources).Default(false);
    c.Property("DblClickUndocks", &T::DblClickUndocks).Default(true);
    c.Property("Height", &T::Height, &T::SetHeight).Default(150);
    c.Property("OnPageChange", &T::OnPageChange);
}

TKwPageControl::TKwPageControl(TComponent* AOwner) : TKwCustomTabControl(AOwner) {
    // Controls belong on a sheet. The page control itself takes none dropped onto it.
    ControlStyle >> csAcceptsControls;
    ControlStyle << csOpaque;
    FHeight = 150;
}

// The control paints its tabs and card around the page, never over it: a
// repaint of the tabs (the focus moving off them) leaves the page's controls
// as they are.
void TKwPageControl::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
}

TKwPageControl::~TKwPageControl() {
    // Cuts the link first. A sheet destroyed later would otherwise call RemovePage on a page
    // control that is partly gone.
    for (TKwTabSheet* p : FPages) p->FPageControl = nullptr;
    FPages.clear();
}

void TKwPageControl::InsertPage(TKwTabSheet* Sheet) {
    FPages.push_back(Sheet);
    // Set before the rebuild, because a sheet without a page control reports the tab index -1.
    Sheet->FPageControl = this;
    Sheet->FreeNotification(this);
    RebuildPages();
}

// Without its page no tab stays selected, so a click on any tab shows a page.
void TKwPageControl::RemovePage(TKwTabSheet* Sheet) {
    if (Sheet == FActivePage) {
        FActivePage = nullptr;
        FTabIndex = -1;
    }
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Sheet), FPages.end());
    RebuildPages();
    Sheet->FPageControl = nullptr;
}

void TKwPageControl::RebuildPages() {
    FTabData->Clear();
    for (TKwTabSheet* p : FPages) {
        // Sheets without a tab are left out, so tab indexes and page indexes can differ. TabIndex
        // and PageForTab convert between them.
        if (!p->TabVisible()) continue;
        auto* d = new TKwTabData;
        p->AssignTo(d);
        FTabData->Add(d);
    }
    if (FActivePage) {
        const int tab = FActivePage->TabIndex();
        if (tab >= 0 && tab != FTabIndex) {
            // The page is active already and only its tab has moved to another index. Asking for
            // permission would raise events for a change that does not happen.
            TFlagUp skip(FSkipCanSelect);
            SetTabIndex(tab);
        } else if (tab < 0) {
            // The active page has no tab now. The page stays, and no tab is shown as selected.
            SetTabIndex(-1);
        }
    } else if (FTabIndex >= TabCount()) {
        FTabIndex = -1;
    }
    Rebuild();
}

TKwTabSheet* TKwPageControl::PageForTab(int Tab) const {
    if (Tab < 0) return nullptr;
    for (TKwTabSheet* p : FPages)
        if (p->TabIndex() == Tab) return p;
    return nullptr;
}

void TKwPageControl::Changing(int NewIndex, bool& AllowChange) {
    // No handler is asked while Loaded picks the first page, since the user is not changing
    // anything.
    if (!FInLoaded) inherited::Changing(NewIndex, AllowChange);
    // The page is switched here, before SetTabIndex stores the new index. Code that sets
    // FSkipCanSelect skips this step, so the right page has to be active already.
    if (AllowChange) ChangeActivePage(PageForTab(NewIndex));
}

void TKwPageControl::ChangeActivePage(TKwTabSheet* Sheet) {
    if (Sheet == FActivePage) return;
    TCustomForm* form = GetParentForm(this);
    TKwTabSheet* old = FActivePage;
    // Moves the focus from a control on the old page to the page itself, so the comparison further
    // down recognises it.
    if (form && old && form->ActiveControl() && old->ContainsControl(form->ActiveControl()))
        form->SetActiveControl(old);
    if (Sheet) {
        // The new page is shown in front before the old one is hidden, so the bare card does not
        // appear in between.
        Sheet->BringToFront();
        Sheet->TControl::SetVisible(true);
    }
    // The focus leaves the page that goes: for the new one when it can take
    // it, else (also for no page at all) for the page control.
    if (form && form->ActiveControl() == old)
        form->SetActiveControl(Sheet && Sheet->CanFocus() ? Sheet : static_cast<TWinControl*>(this));
    if (old) {
        old->TControl::SetVisible(false);
        // Frees the window of the hidden page along with those of its controls. In the designer
        // the windows are kept.
        if (FSaveResources && !IsDesigning() && old->HandleAllocated()) old->DestroyHandle();
    }
    FActivePage = Sheet;
    // A page that has the focus passes it on to its first control.
    if (form && Sheet && form->ActiveControl() == Sheet) Sheet->SelectFirst();
}

void TKwPageControl::SetSaveResources(bool Value) {
    if (Value == FSaveResources) return;
    FSaveResources = Value;
    if (!Value || IsDesigning() || Loading()) return;
    for (TKwTabSheet* page : FPages)
        if (page != FActivePage && page->HandleAllocated()) page->DestroyHandle();
}

void TKwPageControl::HideAllTabs() {
    // Goes through a copy of the list, because each change rebuilds the tabs and may run handlers
    // that add or remove pages.
    for (TKwTabSheet* page : std::vector<TKwTabSheet*>(FPages)) page->SetTabVisible(false);
}

void TKwPageControl::ShowAllTabs() {
    for (TKwTabSheet* page : std::vector<TKwTabSheet*>(FPages)) page->SetTabVisible(true);
}

void TKwCollectionTabControl::HideAllTabs() {
    // Items are looked up afresh in each step, and the count is read again too, since a change is
    // reported to the control at once.
    for (int i = 0; i < FTabs->Count(); ++i) FTabs->Items(i)->SetVisible(false);
}

void TKwCollectionTabControl::ShowAllTabs() {
    for (int i = 0; i < FTabs->Count(); ++i) FTabs->Items(i)->SetVisible(true);
}

void TKwPageControl::SetActivePage(TKwTabSheet* Sheet) {
    if (Sheet && Sheet->PageControl() != this) return;
    if (Loading()) {
        // The tabs do not exist yet. Loaded picks up the stored page and activates it.
        FActivePage = Sheet;
        return;
    }
    if (!Sheet || !Sheet->TabVisible()) {
        // A page without a tab, or no page at all, cannot be reached through a tab index. It is
        // switched directly, and the line below then clears the selection.
        ChangeActivePage(Sheet);
        PageChange();
    }
    SetTabIndex(Sheet ? Sheet->TabIndex() : -1);
}

void TKwPageControl::SetActivePageIndex(int Value) {
    if (Value < 0 || Value >= PageCount())
        SetTabIndex(-1);
    else
        SetActivePage(FPages[static_cast<size_t>(Value)]);
}

TKwTabSheet* TKwPageControl::FindNextPage(TKwTabSheet* Current, bool GoForward, bool CheckTabVisible) const {
    const int n = PageCount();
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (FPages[static_cast<size_t>(i)] == Current) start = i;
    // An unknown page starts the search so that the first step lands at an end: with 3 pages,
    // forward starts at 2 and reaches 0, backward starts at 0 and reaches 2.
    if (start < 0) start = GoForward ? n - 1 : 0;
    int i = start;
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the result from becoming negative: from 0 backward with 3 pages, (-1 % 3
        // + 3) % 3 is 2. After a full round the search can return the starting page itself.
        i = ((i + (GoForward ? 1 : -1)) % n + n) % n;
        TKwTabSheet* p = FPages[static_cast<size_t>(i)];
        if (!CheckTabVisible || p->TabVisible()) return p;
        if (i == start) break;
    }
    return nullptr;
}

void TKwPageControl::SelectNextPage(bool GoForward) {
    if (TKwTabSheet* p = FindNextPage(FActivePage, GoForward, true)) SetActivePage(p);
}

void TKwPageControl::ShowControl(TControl* AControl) {
    if (auto* sheet = dynamic_cast<TKwTabSheet*>(AControl); sheet && sheet->PageControl() == this)
        SetActivePage(sheet);
    TKwCustomTabControl::ShowControl(AControl);
}

void TKwPageControl::MakeControlVisible(TControl* Control) {
    int found = 0;
    for (int i = 0; i < PageCount(); ++i) {
        TKwTabSheet* p = FPages[static_cast<size_t>(i)];
        if (p == Control || p->ContainsControl(Control)) {
            found = i;
            break;
        }
    }
    if (found != ActivePageIndex()) SetActivePageIndex(found);
}

void TKwPageControl::SetUseColoredTabs(bool v) {
    inherited::SetUseColoredTabs(v);
    // Without coloured tabs the sheets have to share the control's colour again; the
    // CM_COLORCHANGED branch gives it to them.
    if (Parent() && !UseColoredTabs()) Perform(CM_COLORCHANGED, 0, 0);
}

TColor TKwPageControl::CardColor(int Row) const {
    // The front card takes the colour of the page on it, so no edge shows around the page. The
    // cards behind keep the control's colour.
    if (Row == 0 && FTabIndex >= 0 && FActivePage) return FActivePage->Color();
    return Color();
}

void TKwPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TKwTabSheet* p : FPages)
        if (p->Owner() == Root) Proc(p);
}

void TKwPageControl::SetChildOrder(TComponent* Child, int Order) {
    if (auto* sheet = dynamic_cast<TKwTabSheet*>(Child); sheet && sheet->PageControl() == this)
        sheet->SetPageIndex(std::clamp(Order, 0, PageCount() - 1));
}

void TKwPageControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // ActivePageDefault is a plain pointer. InsertPage asks each sheet to announce its end, which
    // brings the call here.
    if (AComponent == ActivePageDefault) ActivePageDefault = nullptr;
}

void TKwPageControl::DestroyActiveTab() {
    TKwTabSheet* page = FActivePage;
    if (!page) return;
    // Worked out before the delete, because the sheet's destructor removes the page and sets
    // FTabIndex to -1. Closing tab 2 selects tab 1, and closing tab 0 selects the new tab 0.
    const int tab = std::max(0, FTabIndex - 1);
    delete page;
    SetTabIndex(tab);
}

void TKwPageControl::ActiveTabMoved(int Index) {
    if (FActivePage) FActivePage->SetPageIndex(Index);
}

void TKwPageControl::Loaded() {
    FInLoaded = true;
    try {
        inherited::Loaded();
        CalcMetrics();
        // Clears the selection so that choosing the page below counts as a change and takes the
        // full route.
        SetTabIndex(-1);
        TKwTabSheet* show = FActivePage;
        if (ActivePageDefault && ActivePageDefault != FActivePage) {
            if (FActivePage) FActivePage->TControl::SetVisible(false);
            show = ActivePageDefault;
        }
        // With the old page still recorded, ChangeActivePage would return at once for the same
        // page and not show it. The local variable keeps the choice.
        FActivePage = nullptr;
        RebuildPages();
        SetActivePage(show);
    } catch (...) {
        FInLoaded = false;
        throw;
    }
    FInLoaded = false;
}

void TKwPageControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        inherited::Dispatch(Message);
        // No tab leads to a page without one: its first control takes the focus.
        if (FActivePage && !FActivePage->TabVisible() && FActivePage->ControlCount() > 0) FActivePage->SelectFirst();
        return;
    case CM_DIALOGKEY: {
        inherited::Dispatch(Message);
        if (Message.Result != 0) return;
        TCustomForm* form = GetParentForm(this);
        auto& key = MessageAs<TWMKey>(Message);
        // GetKeyState is negative while a key is held. Ctrl+Tab counts only if the focus is inside
        // this page control, so the innermost one gets to handle it first.
        if (key.CharCode() == VK_TAB && GetKeyState(VK_CONTROL) < 0 && form && form->ActiveControl() &&
            ContainsControl(form->ActiveControl())) {
            SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
            Message.Result = 1;
        }
        return;
    }
    case CM_COLORCHANGED:
        if (!UseColoredTabs())
            for (TKwTabSheet* p : FPages) p->SetColor(Color());
        break;
    case CM_DOCKCLIENT: {
        auto* source = reinterpret_cast<TDragDockObject*>(Message.WParam);
        Message.Result = 0;
        if (!source || !source->Control()) return;
        TControl* client = source->Control();
        auto* sheet = new TKwTabSheet(this);
        // Tells DoAddDockClient, which is called below, on which sheet to put the control. It is
        // cleared on both ways out, so a later docking does not use an old sheet.
        FNewDockSheet = sheet;
        try {
            if (auto* form = dynamic_cast<TCustomForm*>(client)) sheet->SetCaption(form->Caption());
            sheet->SetPageControl(this);
            DoAddDockClient(client, ScreenToClientRect(source->DockRect));
            sheet->SetTabVisible(client->Visible());
            if (client->Visible()) SetActivePage(sheet);
            client->SetAlign(alClient);
        } catch (...) {
            FNewDockSheet = nullptr;
            delete sheet;
            throw;
        }
        FNewDockSheet = nullptr;
        return;
    }
    case CM_UNDOCKCLIENT: {
        auto* client = reinterpret_cast<TControl*>(Message.LParam);
        if (client) {
            // Remembers the sheet now, because the inherited handling leads to DoRemoveDockClient,
            // and by then the parent may have changed.
            FUndockingPage = dynamic_cast<TKwTabSheet*>(client->Parent());
            client->SetAlign(alNone);
        }
        inherited::Dispatch(Message);
        Message.Result = 0;
        return;
    }
    case CM_DOCKNOTIFICATION: {
        // A docked control's text names its tab (its first line); its
        // visibility shows or hides the tab.
        auto* client = reinterpret_cast<TControl*>(Message.WParam);
        const auto* note = reinterpret_cast<const TMessage*>(Message.LParam);
        auto* page = client && note && client->HostDockSite() == this ? dynamic_cast<TKwTabSheet*>(client->Parent())
                                                                      : nullptr;
        if (page && note->Msg == WM_SETTEXT) {
            const char* text = note->LParam ? reinterpret_cast<const char*>(note->LParam) : "";
            // strcspn gives the length up to the first line break, so "Log\r\nmain" names the tab
            // "Log".
            page->SetCaption(AnsiString(text, static_cast<int>(std::strcspn(text, "\r\n"))));
        } else if (page && note->Msg == CM_VISIBLECHANGED) {
            page->SetTabVisible(note->WParam != 0);
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        // A press on the tab of a docked control starts dragging it out (once
        // the mouse moves past the threshold); the press selects the tab first.
        const auto& mouse = MessageAs<TWMMouse>(Message);
        // The tab is looked up before the click is handled, because the selection may turn the
        // rows and put another tab under the mouse.
        TControl* docked = DockedControlOfTab(TabAtPos(mouse.XPos(), mouse.YPos()));
        inherited::Dispatch(Message);
        // Handlers run by the click may have destroyed or undocked the control, or this page
        // control itself, so all of that is checked again.
        if (docked && ControlAlive(this) && ControlAlive(docked) && docked->HostDockSite() == this)
            docked->BeginDrag(false);
        return;
    }
    case WM_LBUTTONDBLCLK:
        if (DblClickUndocks) {
            const auto& mouse = MessageAs<TWMMouse>(Message);
            if (TControl* docked = DockedControlOfTab(TabAtPos(mouse.XPos(), mouse.YPos()))) {
                // Docking to no site makes the control float in a window of its own.
                docked->ManualDock(nullptr);
                return;
            }
        }
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

TControl* TKwPageControl::DockedControlOfTab(int Tab) const {
    TKwTabSheet* page = Tab >= 0 ? PageForTab(Tab) : nullptr;
    if (!page || page->ControlCount() == 0) return nullptr;
    // A sheet made for docking holds the docked control as its first child. The host test tells it
    // from an ordinary control placed on a page.
    TControl* first = page->Controls(0);
    return first->HostDockSite() == this ? first : nullptr;
}

void TKwPageControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
    inherited::DoAddDockClient(Client, ARect);
    if (FNewDockSheet) Client->SetParent(FNewDockSheet);
}

void TKwPageControl::DoRemoveDockClient(TControl* Client) {
    inherited::DoRemoveDockClient(Client);
    TKwTabSheet* page = FUndockingPage;
    // Cleared at once, so a further undocking during this work does not take the same sheet again.
    FUndockingPage = nullptr;
    // When the page control is being destroyed the sheets go with it and must not be deleted here
    // as well.
    if (!page || ComponentState().Contains(csDestroying)) return;
    // A control still on the sheet would be destroyed together with it.
    if (Client->Parent() == page) Client->SetParent(nullptr);
    if (page == FActivePage) SelectNextPage(true);
    // SelectNextPage may come back to the same sheet when no other has a tab. The page control
    // then goes on without an active page, as this one is about to be deleted.
    if (page == FActivePage) SetActivePage(nullptr);
    delete page;
}

// A control dragged over the page control would get a sheet filling it all.
void TKwPageControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
    const TPoint origin = Parent() ? Parent()->ClientToScreen(TPoint(Left(), Top())) : TPoint(Left(), Top());
    // The preview rectangle covers the whole page control, in screen coordinates, because the
    // docked control will fill a sheet.
    Source->DockRect = Bounds(origin.x, origin.y, Width(), Height());
    DoDockOver(Source, X, Y, State, Accept);
}

void TKwPageControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
    // A control docked here already cannot be docked a second time, which would only make another
    // sheet for it.
    if (Client && Client->HostDockSite() == this) CanDock = false;
    inherited::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
}

// ===========================================================================
// The collection tab control

KW_IMPLEMENT_CLASS(TKwTabCollectionItem)
void TKwTabCollectionItem::DescribeClass(TClassBuilder<TKwTabCollectionItem>& c) {
    using T = TKwTabCollectionItem;
    c.Property("Caption", &T::Caption, &T::SetCaption);
    c.Property("Color", &T::Color, &T::SetColor).Default(clBtnFace);
    c.Property("DisabledIndex", &T::DisabledIndex, &T::SetDisabledIndex).Default(-1);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
    c.Property("Hint", &T::Hint, &T::SetHint);
    c.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
    c.Property("Tag", &T::Tag).Default(0);
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

// Joins its collection only once its fields exist: joining rebuilds the tabs,
// which reads them.
// An item added in the form designer is named after its place; items read
// from a stream keep their stored captions.
TKwTabCollectionItem::TKwTabCollectionItem(TCollection* Collection) : TCollectionItem(nullptr) {
    SetCollection(Collection);
    const auto* control = Collection ? dynamic_cast<const TComponent*>(Collection->GetOwner()) : nullptr;
    if (control && control->IsDesigning() && !control->ComponentState().Contains(csLoading) &&
        !control->ComponentState().Contains(csReading))
        FCaption = "Tab" + IntToStr(Index() + 1);
}

AnsiString TKwTabCollectionItem::GetDisplayName() const {
    return FCaption.IsEmpty() ? TCollectionItem::GetDisplayName() : FCaption;
}

void TKwTabCollectionItem::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwTabCollectionItem*>(Source)) {
        // Writes the fields directly and reports once at the end. The setters would report each
        // field separately and rebuild the tabs each time.
        FCaption = s->FCaption;
        FColor = s->FColor;
        FEnabled = s->FEnabled;
        FVisible = s->FVisible;
        FHint = s->FHint;
        FImageIndex = s->FImageIndex;
        FDisabledIndex = s->FDisabledIndex;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TKwTabCollectionItem::AssignTo(TPersistent* Dest) {
    if (auto* d = dynamic_cast<TKwTabData*>(Dest))
        FillTabData(d);
    else
        inherited::AssignTo(Dest);
}

// A hidden item is copied as well, with its Visible flag; the layout skips it.
void TKwTabCollectionItem::FillTabData(TKwTabData* d) const {
    d->Caption = FCaption;
    d->Color = FColor;
    d->Enabled = FEnabled;
    d->Visible = FVisible;
    d->Hint = FHint;
    d->ImageIndex = FImageIndex;
    d->DisabledIndex = FDisabledIndex;
}

KW_IMPLEMENT_CLASS(TKwTabCollection)
void TKwTabCollection::DescribeClass(TClassBuilder<TKwTabCollection>&) {}

TKwTabCollection::TKwTabCollection(TKwCollectionTabControl* TabControl)
    : TCollection(TKwTabCollectionItem::StaticClass()), FTabControl(TabControl) {}

TPersistent* TKwTabCollection::GetOwner() const { return FTabControl; }

void TKwTabCollection::Update(TCollectionItem*) {
    // The strip works on copies of the items, so a change in any of them fills the whole tab list
    // again.
    if (FTabControl) FTabControl->RebuildTabs();
}

void TKwTabCollection::Delete(int Index) {
    TCollection::Delete(Index);
    if (!FTabControl) return;
    const int tab = FTabControl->FTabIndex;
    if (Count() == 0)
        FTabControl->FTabIndex = -1;
    else if (tab >= Index && tab > 0)
        FTabControl->FTabIndex = tab - 1;
    FTabControl->RebuildTabs();
    FTabControl->Change();
}

void TKwTabCollection::Clear() {
    TCollection::Clear();
    if (FTabControl) {
        FTabControl->FTabIndex = -1;
        FTabControl->RebuildTabs();
    }
}

void TKwTabCollection::Move(int CurIndex, int NewIndex) {
    Items(CurIndex)->SetIndex(NewIndex);
    // Reported after the move, so a handler finds the items in their new order.
    if (FTabControl) FTabControl->TabOrderChange(CurIndex, NewIndex);
}

KW_IMPLEMENT_CLASS(TKwCollectionTabControl)
void TKwCollectionTabControl::DescribeClass(TClassBuilder<TKwCollectionTabControl>& c) {
    using T = TKwCollectionTabControl;
    c.Property("Tabs", &T::Tabs, &T::SetTabs);
    c.Property("ShowCard", &T::ShowCard, &T::SetShowCard).Default(true);
    c.Property("TabIndexDefault", &T::TabIndexDefault).Default(0);
}

KW_IMPLEMENT_CLASS(TKwTabControl)
void TKwTabControl::DescribeClass(TClassBuilder<TKwTabControl>&) {}

TKwCollectionTabControl::TKwCollectionTabControl(TComponent* AOwner)
    : TKwCustomTabControl(AOwner), FTabs(std::make_unique<TKwTabCollection>(this)) {
    FTabs->SetPropName("Tabs");
}

TKwCollectionTabControl::~TKwCollectionTabControl() = default;

void TKwCollectionTabControl::RebuildTabs() {
    FTabData->Clear();
    for (int i = 0; i < FTabs->Count(); ++i) {
        // Each item gets an entry, hidden or not, so here a tab index is also an item index. The
        // page control differs in this.
        auto* d = new TKwTabData;
        FTabs->Items(i)->FillTabData(d);
        FTabData->Add(d);
    }
    Rebuild();
}

// Deleting the item reports the change of the item list; the close then
// reports the change of the selection.
void TKwCollectionTabControl::DestroyActiveTab() {
    if (FTabIndex < 0) return;
    FTabs->Delete(FTabIndex);
    Change();
}

void TKwCollectionTabControl::ActiveTabMoved(int Index) {
    FTabs->Move(FTabIndex, Index);
    // The selection goes along with the tab that was moved.
    SetTabIndex(Index);
}

// ===========================================================================
// The tab buttons

void DrawTabButtonFace(TCanvas* Canvas, TRect R, TKwCustomTabControl* TabControl, TColor FrameColor, bool Pressed) {
    // Without a tab control the system colours stand in, so the function also serves a button used
    // on its own.
    const TColor unselected = TabControl ? TabControl->TabColors()->Unselected() : clWindow;
    const TColor shadow = TabControl ? TabControl->TabColors()->Shadow() : clBtnFace;
    if (TabControl && TabControl->UseGradients()) {
        // The gradient runs inside the frame, and a pressed button exchanges its colours.
        PaintGradient(Canvas, TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1), KwCommon::gdHorizontalEnd,
                      Pressed ? shadow : unselected, Pressed ? unselected : shadow);
        // With a clear brush the rectangle draws just the frame and leaves the gradient visible.
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Pen()->SetColor(FrameColor);
        Canvas->Rectangle(R);
        Canvas->Brush()->SetStyle(bsSolid);
        return;
    }
    Canvas->Pen()->SetColor(FrameColor);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(unselected);
    Canvas->Rectangle(R);
}

namespace {
const bool gTabButtonsRegistered =
    (RegisterClasses({TKwTabScroller::StaticClass(), TKwTabPressButton::StaticClass(),
                      TKwTabCloseButton::StaticClass(), TKwTabMenuButton::StaticClass()}),
     true);
bool InClient(const TControl* c, int X, int Y) { return X >= 0 && X < c->Width() && Y >= 0 && Y < c->Height(); }
}  // namespace

KW_IMPLEMENT_CLASS(TKwTabScroller)
void TKwTabScroller::DescribeClass(TClassBuilder<TKwTabScroller>&) {}

TKwTabScroller::TKwTabScroller(TComponent* AOwner)
    : TCustomControl(AOwner), FTabControl(dynamic_cast<TKwCustomTabControl*>(AOwner)) {
    if (FTabControl) {
        // Inside a tab control the scroller makes itself a child and scrolls by default.
        // CreateScroller later puts the control's own handlers in place of these.
        SetParent(FTabControl);
        OnDownLeftClick = TNotifyEvent(this, &TKwTabScroller::ScrollBack);
        OnUpRightClick = TNotifyEvent(this, &TKwTabScroller::ScrollOn);
    }
}

TKwTabScroller::~TKwTabScroller() = default;

// The strip runs forward left to right (tabs on top or bottom), bottom to top
// (left) or top to bottom (right), the other way in the reverse sequence.
bool TKwTabScroller::LowHalfGoesBack() const {
    if (!FTabControl) return true;
    const bool back = FTabControl->TabOrientation() != toRight;
    return FTabControl->TabSequence() == tsReverse ? !back : back;
}

void TKwTabScroller::ScrollBack(TObject*) {
    // ScrollTabs takes true for forward. If the low half, the left or lower one, goes back, this
    // passes false.
    if (FTabControl) FTabControl->ScrollTabs(!LowHalfGoesBack());
}
void TKwTabScroller::ScrollOn(TObject*) {
    if (FTabControl) FTabControl->ScrollTabs(LowHalfGoesBack());
}

void TKwTabScroller::SetFrameColor(TColor Value) {
    if (Value == FFrameColor) return;
    FFrameColor = Value;
    Repaint();
}

void TKwTabScroller::SetOrientation(TOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    Repaint();
}

bool TKwTabScroller::InPressedHalf(int X, int Y) const {
    if (FOrientation == orHorizontal) {
        if (Y < 0 || Y >= Height()) return false;
        // Half 1 is the right or upper one, half 0 the left or lower one. The same division as in
        // MouseDown has to be kept, or the button would spring up right after the press.
        return FPressedHalf == 1 ? X >= Width() / 2 && X < Width() : X >= 0 && X < Width() / 2;
    }
    if (X < 0 || X >= Width()) return false;
    return FPressedHalf == 1 ? Y >= 0 && Y <= Height() / 2 : Y > Height() / 2 && Y < Height();
}

void TKwTabScroller::FireHalf() {
    if (FPressedHalf == 0)
        DownLeftClick();
    else
        UpRightClick();
}

void TKwTabScroller::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The half is fixed by the press. Moving to the other half during the press releases the
    // button and does not switch over.
    FPressedHalf = FOrientation == orHorizontal ? (X >= Width() / 2 ? 1 : 0) : (Y <= Height() / 2 ? 1 : 0);
    FTracking = true;
    FDown = true;
    Repaint();
    SetMouseCapture(true);
    if (!FTimer) {
        FTimer = new TTimer(this);
        FTimer->SetOnTimer(TNotifyEvent(this, &TKwTabScroller::TimerExpired));
    }
    // Nothing happens at the press itself. Repeating begins after 400 milliseconds, TimerExpired
    // then shortens the interval to 100, and a short click acts when the button is released.
    FTimer->SetInterval(400);
    FTimer->SetEnabled(true);
}

void TKwTabScroller::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FTracking) return;
    const bool down = InPressedHalf(X, Y);
    if (down == FDown) return;
    FDown = down;
    Repaint();
}

void TKwTabScroller::TimerExpired(TObject*) {
    FTimer->SetInterval(100);
    // Holding the button outside the half pauses the repeating, and coming back resumes it.
    if (!FDown || !MouseCapture()) return;
    try {
        FireHalf();
    } catch (...) {
        // Stops the timer before the exception goes on, or the failing handler would be called
        // again with the next tick.
        FTimer->SetEnabled(false);
        throw;
    }
}

void TKwTabScroller::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FTimer) FTimer->SetEnabled(false);
    SetMouseCapture(false);
    FTracking = false;
    if (FDown) {
        // Cleared before the handler runs, so a repaint caused by it already shows the button
        // released.
        FDown = false;
        FireHalf();
        // The handler may have destroyed the scroller.
        if (ControlAlive(this)) Repaint();
    }
}

bool TKwTabScroller::CanScrollBack() const { return FTabControl && FTabControl->FirstTabInView() > 0; }

bool TKwTabScroller::CanScrollOn() const {
    if (!FTabControl) return false;
    const int last = FTabControl->GetLastVisible();
    // The last visible tab being cut off is the same condition that ScrollTabs uses, so an arrow
    // is enabled when a click can have an effect.
    return last >= 0 && !FTabControl->TabInView(last);
}

void TKwTabScroller::Paint() {
    TCanvas* c = Canvas();
    const bool lowHalfBack = LowHalfGoesBack();
    const bool lowEnabled = lowHalfBack ? CanScrollBack() : CanScrollOn();
    const bool highEnabled = lowHalfBack ? CanScrollOn() : CanScrollBack();
    const bool lowPressed = FDown && FPressedHalf == 0, highPressed = FDown && FPressedHalf == 1;
    TRect low, high;
    TDirection lowDir, highDir;
    if (FOrientation == orHorizontal) {
        // The halves share one line: at a width of 33 the left one covers 0 to 17 and the right
        // one 16 to 33, so their frames fall together in column 16.
        low = TRect(0, 0, Width() / 2 + 1, Height());
        high = TRect(Width() - Width() / 2 - 1, 0, Width(), Height());
        lowDir = dirLeft;
        highDir = dirRight;
    } else {
        low = TRect(0, Height() - Height() / 2 - 1, Width(), Height());
        high = TRect(0, 0, Width(), Height() / 2 + 1);
        lowDir = dirDown;
        highDir = dirUp;
    }
    DrawTabButtonFace(c, low, FTabControl, FFrameColor, lowPressed);
    DrawSpinArrow(c, low, uiWindows95, lowDir, lowPressed, lowEnabled);
    DrawTabButtonFace(c, high, FTabControl, FFrameColor, highPressed);
    DrawSpinArrow(c, high, uiWindows95, highDir, highPressed, highEnabled);
}

void TKwTabScroller::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND || Message.Msg == CM_DESIGNHITTEST) {
        // For the design hit test, 1 lets the scroller receive the mouse in the form designer too,
        // so the tabs can be scrolled there.
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

KW_IMPLEMENT_CLASS(TKwTabPressButton)
void TKwTabPressButton::DescribeClass(TClassBuilder<TKwTabPressButton>&) {}

TKwTabPressButton::TKwTabPressButton(TComponent* AOwner)
    : TCustomControl(AOwner), FTabControl(dynamic_cast<TKwCustomTabControl*>(AOwner)) {
    if (FTabControl) SetParent(FTabControl);
}

void TKwTabPressButton::SetFrameColor(TColor Value) {
    if (Value == FFrameColor) return;
    FFrameColor = Value;
    Repaint();
}

void TKwTabPressButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    FTracking = true;
    FDown = true;
    Repaint();
    SetMouseCapture(true);
}

void TKwTabPressButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FTracking) return;
    // Moving off the button releases it and moving back presses it again; only a release over the
    // button counts.
    const bool down = InClient(this, X, Y);
    if (down == FDown) return;
    FDown = down;
    Repaint();
}

void TKwTabPressButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    SetMouseCapture(false);
    FTracking = false;
    if (!FDown) return;
    FDown = false;
    // The button is already up and the capture released, so the action may open a menu or destroy
    // controls.
    Released();
    // Closing a tab can destroy the button along with its tab control, so it is asked whether it
    // still exists.
    if (ControlAlive(this)) Repaint();
}

void TKwTabPressButton::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

KW_IMPLEMENT_CLASS(TKwTabCloseButton)
void TKwTabCloseButton::DescribeClass(TClassBuilder<TKwTabCloseButton>&) {}

TKwTabCloseButton::TKwTabCloseButton(TComponent* AOwner) : TKwTabPressButton(AOwner) {
    // The default for a button inside a tab control; CreateCloseButton replaces it with the
    // control's handler.
    if (FTabControl) OnCloseClick = TNotifyEvent(this, &TKwTabCloseButton::CloseTab);
}

void TKwTabCloseButton::CloseTab(TObject*) {
    if (FTabControl) FTabControl->CloseActiveTab();
}

void TKwTabCloseButton::Paint() {
    const TRect r = ClientRect();
    DrawTabButtonFace(Canvas(), r, FTabControl, FFrameColor, FDown);
    DrawCloseX(Canvas(), r, uiWindows95, FDown, true);
}

KW_IMPLEMENT_CLASS(TKwTabMenuButton)
void TKwTabMenuButton::DescribeClass(TClassBuilder<TKwTabMenuButton>&) {}

TKwTabMenuButton::TKwTabMenuButton(TComponent* AOwner) : TKwTabPressButton(AOwner), FMenu(new TPopupMenu(this)) {}

void TKwTabMenuButton::ItemClick(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender); item && FTabControl)
        FTabControl->SetTabIndex(static_cast<int>(item->Tag()));
}

void TKwTabMenuButton::DisplayMenu() {
    if (!FTabControl) return;
    // The menu is built anew each time it opens, so it matches the present captions, states and
    // selection.
    FMenu->Items()->Clear();
    FMenu->SetImages(FTabControl->Images());
    TComponent* itemOwner = FTabControl->Owner() ? FTabControl->Owner() : FTabControl;
    for (int i = 0; i < FTabControl->TabCount(); ++i) {
        TKwTabData* tab = FTabControl->TabDataList()->Items(i);
        if (!tab->Visible) continue;
        auto* item = new TMenuItem(itemOwner);
        item->SetCaption(tab->Caption);
        item->SetEnabled(tab->Enabled);
        item->SetChecked(i == FTabControl->TabIndex());
        // A disabled tab shows its own image for that state if it has one.
        item->SetImageIndex(!tab->Enabled && tab->DisabledIndex != -1 ? tab->DisabledIndex : tab->ImageIndex);
        item->SetTag(i);
        item->OnClick = TNotifyEvent(this, &TKwTabMenuButton::ItemClick);
        FMenu->Items()->Add(item);
    }
    const bool reverse = FTabControl->TabSequence() == tsReverse;
    TPoint corner;
    switch (FTabControl->TabOrientation()) {
    case toTop:
        // The menu opens toward the card and stays over the control: below a strip on top, lined
        // up with the button's right edge, or with the left edge in the reverse sequence, where
        // the button is at the left.
        corner = reverse ? TPoint(0, Height()) : TPoint(Width(), Height());
        FMenu->Alignment = reverse ? paLeft : paRight;
        break;
    case toBottom:
        corner = reverse ? TPoint(0, 0) : TPoint(Width(), 0);
        FMenu->Alignment = reverse ? paLeft : paRight;
        break;
    case toLeft:
        corner = TPoint(Width(), 0);
        FMenu->Alignment = paLeft;
        break;
    default:
        corner = TPoint(0, 0);
        FMenu->Alignment = paRight;
        break;
    }
    const TPoint p = ClientToScreen(corner);
    FMenu->Popup(p.x, p.y);
}

void TKwTabMenuButton::Paint() {
    const TRect r = ClientRect();
    DrawTabButtonFace(Canvas(), r, FTabControl, FFrameColor, FDown);
    TDirection dir = dirDown;
    // The arrow points toward the card, the side on which the menu opens.
    if (FTabControl) switch (FTabControl->TabOrientation()) {
        case toLeft: dir = dirRight; break;
        case toBottom: dir = dirUp; break;
        case toRight: dir = dirLeft; break;
        default: dir = dirDown; break;
        }
    DrawSpinArrow(Canvas(), r, uiWindows95, dir, FDown, true);
}

