// ComCtrls: tab control, page control and tab sheets, up-down, track bar,
// tree view, hot-key field and header control, drawn in the classic look through our device contexts.
#include "platform/stdctrls/ComCtrls.h"

#include "platform/win/ScrollBarControl.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Menus.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Initialising this constant runs the lambda during static initialisation, so the classes are
// registered without a separate setup call. The TCustom bases and helper classes such as TTreeNode
// and THeaderSection are not in the list. A new control in this unit that should be registered has
// to be added here.
const bool kRegistered = [] {
    RegisterClasses({TTabControl::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass(),
                     TUpDown::StaticClass(), TTrackBar::StaticClass(), TTreeView::StaticClass(), THotKey::StaticClass(),
                     THeaderControl::StaticClass()});
    return true;
}();

// The left and top edges belong to the rectangle, the right and bottom edges do not, so two
// neighbouring tabs cannot both claim a pixel. An empty rectangle contains no point. Callers rely
// on that: ScrollArrowsRect and NodeButtonRect return TRect() for nothing there, and the hit test
// then just fails.
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
// GetKeyState sets the high bit of its 16-bit result while a key is down, which makes the value
// negative.
bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }

// One timer id serves both phases of a held up-down button, in milliseconds. The press itself
// steps once, the first tick comes after 400, and the timer is then reset to 100. A button held
// for one second steps at about 0, 400, 500 and so on to 1000, eight steps in all.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 100;
}  // namespace

// ===========================================================================
// TCustomTabControl

KW_IMPLEMENT_CLASS(TCustomTabControl)
void TCustomTabControl::DescribeClass(TClassBuilder<TCustomTabControl>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    // The defaults named here repeat what the constructor sets (FTabStop true, FParentColor
    // false), so change the two places together.
    c.Property("TabStop", &TCustomTabControl::TabStop, &TCustomTabControl::SetTabStop).Default(true);
    c.Property("OnChange", &TCustomTabControl::OnChange);
    c.Property("OnChanging", &TCustomTabControl::OnChanging);
}

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks, csOpaque};
    FWidth = 289;
    FHeight = 193;
    FTabStop = true;
    FColor = clBtnFace;
    FParentColor = false;
}

// A font height may be negative (character height) or positive (cell height), so its magnitude is
// taken, with a floor of 13. Height -11 gives 13 + 6 = 19, height -16 gives 22.
int TCustomTabControl::TabHeight() const {
    // The caption's height plus a 3-pixel margin above and below.
    return std::max(Font()->Height() < 0 ? -Font()->Height() : Font()->Height(), 13) + 6;
}

// The canvas has its own font, so the control's font must be assigned before measuring. The 12
// extra pixels leave 6 on each side of the centred caption. Widths are not cached: each layout
// call measures again, so a changed caption or font leaves no stale width behind.
int TCustomTabControl::TabWidth(int Index) const {
    auto* canvas = const_cast<TCustomTabControl*>(this)->Canvas();
    canvas->Font()->Assign(Font());
    return canvas->TextWidth(TabCaption(Index)) + 12;
}

// Sums the tabs from From to the last one. A negative From counts from 0, and one past the end
// gives 0. TabRect gets the width of the tabs before tab n as TabsWidth(0) - TabsWidth(n).
int TCustomTabControl::TabsWidth(int From) const {
    int w = 0;
    for (int i = std::max(From, 0); i < TabCount(); ++i) w += TabWidth(i);
    return w;
}

// Returns an empty rectangle while the whole row fits, and callers test its width to learn whether
// the row scrolls at all. With a width of 289 and a tab height of 19, arrows appear once the tabs
// need more than 287 pixels, and they then cover x 251 to 289 and y 2 to 21.
TRect TCustomTabControl::ScrollArrowsRect() const {
    if (TabCount() == 0 || 2 + TabsWidth(0) <= Width()) return TRect();
    // Two square buttons on the frame's top edge, at the row's right end.
    const int s = TabHeight();
    return TRect(std::max(0, Width() - 2 * s), 2, Width(), 2 + s);
}

int TCustomTabControl::LastFirstTab() const {
    const TRect arrows = ScrollArrowsRect();
    if (arrows.Width() <= 0) return 0;
    // Scrolling stops once the last tab is shown whole.
    const int n = TabCount();
    // Finds the smallest first tab from which the rest of the row fits left of the arrows. With
    // arrows.Left at 251 and six tabs of 60 pixels, f = 0 needs 362, f = 1 needs 302 and f = 2
    // needs 242, so the answer is 2. If even the last tab alone is too wide, the result is that
    // last tab.
    for (int f = 0; f < n; ++f)
        if (2 + TabsWidth(f) <= arrows.Left) return f;
    return n - 1;
}

// Readers go through this method, as FFirstTab itself may be out of date. If it holds 3 and the
// control is widened until every tab fits, LastFirstTab becomes 0 and so does the result.
int TCustomTabControl::FirstShownTab() const {
    // Kept in range here, so a resize or a refill needs no bookkeeping.
    return std::clamp(FFirstTab, 0, LastFirstTab());
}

TRect TCustomTabControl::TabRect(int Index) const {
    if (Index < 0 || Index >= TabCount()) return TRect();
    // Tabs scrolled off to the left lie at negative x.
    int x = 2 - (FirstShownTab() > 0 ? TabsWidth(0) - TabsWidth(FirstShownTab()) : 0);
    // The loop needs no upper bound because Index was checked above. With two tabs of 60 pixels
    // scrolled off, x starts at 2 - 120 = -118, and tab 2 lands at x = 2, the normal start of the
    // row.
    for (int i = 0;; ++i) {
        int w = TabWidth(i);
        if (i == Index) return TRect(x, 2, x + w, 2 + TabHeight());
        x += w;
    }
}

// Scrolls the row as little as possible to bring a tab into view. It does nothing without a
// window, for an index out of range or when the row does not scroll.
void TCustomTabControl::ShowTab(int Index) {
    if (!HandleAllocated() || Index < 0 || Index >= TabCount()) return;
    const TRect arrows = ScrollArrowsRect();
    if (arrows.Width() <= 0) return;
    const int first = FirstShownTab();
    // The clamped value is stored before the loop, because TabRect reads FFirstTab again through
    // FirstShownTab on each pass. Going right, the loop stops at Index at the latest, so a tab
    // wider than the free space is shown from its left edge.
    FFirstTab = first;
    if (Index < first)
        FFirstTab = Index;
    else
        while (FFirstTab < Index && FFirstTab < LastFirstTab() && TabRect(Index).Right > arrows.Left) ++FFirstTab;
    if (FFirstTab != first) Invalidate();
}

// The area inside the frame, 4 pixels in from each side and below the tab row if there is one. At
// 289 by 193 with 19-pixel tabs it is (4, 25, 285, 189). The max calls keep the right and bottom
// edges from crossing the left and top in a very small control.
TRect TCustomTabControl::DisplayRect() const {
    int top = TabCount() > 0 ? TabHeight() + 2 : 0;
    return TRect(4, top + 4, std::max(4, Width() - 4), std::max(top + 4, Height() - 4));
}

void TCustomTabControl::AdjustClientRect(TRect& Rect) { Rect = DisplayRect(); }

int TCustomTabControl::IndexOfTabAt(int X, int Y) const {
    // A tab partly under the arrows is hit only beside them.
    if (Inside(ScrollArrowsRect(), X, Y)) return -1;
    for (int i = FirstShownTab(); i < TabCount(); ++i)
        if (Inside(TabRect(i), X, Y)) return i;
    return -1;
}

// The handler can refuse the change by clearing allow. UserSelectTab asks this before it touches
// the selection, so a refusal leaves everything as it was.
bool TCustomTabControl::CanChange() {
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change() { OnChange(this); }

// The path for changes made by the user, from mouse or keyboard. The order is OnChanging,
// selection, scrolling into view, then OnChange, so an OnChange handler already sees the new tab.
// Choosing the current tab again or an index out of range fires no event and returns false. Code
// that calls SetTabIndex or SetActivePage directly bypasses both events.
bool TCustomTabControl::UserSelectTab(int Index) {
    if (Index < 0 || Index >= TabCount() || Index == CurrentTab()) return false;
    if (!CanChange()) return false;
    SelectTab(Index);
    ShowTab(Index);
    Change();
    return true;
}

// Realign is needed as well as a repaint: the first tab to appear or the last to vanish moves the
// top of DisplayRect, and AdjustClientRect passes that rectangle on for the child controls.
void TCustomTabControl::TabsChanged() {
    Realign();
    Invalidate();
}

void TCustomTabControl::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    int top = TabCount() > 0 ? TabHeight() + 2 : 0;
    RECT frame{0, top, Width(), Height()};
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    c->Font()->Assign(Font());
    SetBkMode(dc, TRANSPARENT);
    const int current = CurrentTab();
    const int first = FirstShownTab();
    // Two rectangles are kept per tab: t is the plain layout cell, used for the caption, and r is
    // the painted shape, enlarged for the current tab. Its 2 extra pixels at the bottom overlap
    // the frame's top edge, which starts exactly where the tab cells end. The caption therefore
    // does not shift when a tab is selected.
    auto drawTab = [&](int i) {
        TRect t = TabRect(i);
        RECT r = ToRECT(t);
        // The current tab stands out: two pixels wider on each side and
        // higher, and it runs into the frame, whose top edge it breaks.
        if (i == current) InflateRect(&r, 2, 0), r.top -= 2, r.bottom += 2;
        const bool highlighted = TabHighlighted(i);
        c->Brush()->SetColor(highlighted ? clHighlight : Color());
        FillRect(dc, &r, c->Brush()->Handle());
        DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        RECT text = ToRECT(t);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(highlighted ? clHighlightText : Font()->Color())));
        DrawText(dc, TabCaption(i).c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i == current && Focused()) {
            InflateRect(&text, -3, -3);
            DrawFocusRect(dc, &text);
        }
    };
    // The current tab last, over the edges of its neighbours.
    for (int i = first; i < TabCount(); ++i)
        if (i != current) drawTab(i);
    // A current tab scrolled off to the left is skipped here, as it has no place in the visible
    // row. With no tab selected, current is -1 and the same test fails.
    if (current >= first && current < TabCount()) drawTab(current);
    const TRect arrows = ScrollArrowsRect();
    if (arrows.Width() > 0) {
        // The arrows cover the end of the row, the raised current tab included.
        c->Brush()->SetColor(Color());
        c->FillRect(TRect(arrows.Left, 0, arrows.Right, arrows.Bottom));
        const int mid = (arrows.Left + arrows.Right) / 2;
        RECT left{arrows.Left, arrows.Top, mid, arrows.Bottom};
        RECT right{mid, arrows.Top, arrows.Right, arrows.Bottom};
        DrawFrameControl(dc, &left, DFC_SCROLL, DFCS_SCROLLLEFT | (first > 0 ? 0 : DFCS_INACTIVE));
        DrawFrameControl(dc, &right, DFC_SCROLL, DFCS_SCROLLRIGHT | (first < LastFirstTab() ? 0 : DFCS_INACTIVE));
    }
}

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const TRect arrows = ScrollArrowsRect();
    if (Inside(arrows, X, Y)) {
        // Each arrow shifts the first shown tab by one.
        const int first = FirstShownTab();
        // The step starts from FirstShownTab rather than from FFirstTab, so a stale stored value
        // cannot swallow a click. At either end the value stays put and no repaint follows. A
        // click on the arrows changes neither the selected tab nor the focus.
        FFirstTab = X < (arrows.Left + arrows.Right) / 2 ? std::max(0, first - 1) : std::min(LastFirstTab(), first + 1);
        if (FFirstTab != first) Invalidate();
        return;
    }
    int i = IndexOfTabAt(X, Y);
    if (i < 0) return;
    if (CanFocus()) SetFocus();
    UserSelectTab(i);
}

void TCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_LEFT || Key == VK_RIGHT) {
        // Running off either end needs no test here, because UserSelectTab refuses -1 and
        // TabCount(). The key is set to 0 even then, which marks it as used.
        int next = CurrentTab() + (Key == VK_RIGHT ? 1 : -1);
        UserSelectTab(next);
        Key = 0;
    }
}

void TCustomTabControl::Dispatch(TMessage& Message) {
    // The arrow keys move between the tabs rather than to the next control.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomControl::Dispatch(Message);
    // The focus rectangle on the current tab depends on Focused(), so gaining or losing the focus
    // needs a repaint.
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
}

// ===========================================================================
// TTabControl

KW_IMPLEMENT_CLASS(TTabControl)
void TTabControl::DescribeClass(TClassBuilder<TTabControl>& c) {
    c.Property("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
    // SetTabIndex ignores an index that has no tab, so Tabs must be filled before TabIndex is set.
    c.Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
}

TTabControl::TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
    auto* list = new TStringList;
    // Edits made directly to the string list reach the control through this event. Without it the
    // selection and the layout would not follow the list.
    list->OnChange = TNotifyEvent(this, &TTabControl::TabsListChanged);
    FTabs = list;
}

TTabControl::~TTabControl() {
    // The event is detached first, so nothing the list does while it is being deleted can call
    // TabsListChanged, which reads FTabs.
    static_cast<TStringList*>(FTabs)->OnChange = nullptr;
    delete FTabs;
}

// Copies the strings into the control's own list. The caller keeps its list, and the event set in
// the constructor stays attached.
void TTabControl::SetTabs(TStrings* v) { FTabs->Assign(v); }

int TTabControl::TabCount() const { return FTabs->Count(); }
AnsiString TTabControl::TabCaption(int Index) const { return FTabs->Strings(Index); }

// Accepts -1 for no selection up to the last tab, and ignores anything else. It does not fire
// OnChange, which is left to UserSelectTab.
void TTabControl::SetTabIndex(int v) {
    if (v < -1 || v >= FTabs->Count() || v == FTabIndex) return;
    FTabIndex = v;
    ShowTab(v);
    Invalidate();
}

// With tab 4 selected, cutting the list to three strings selects tab 2, and emptying it gives -1.
// Outside loading, a list that gains its first strings selects tab 0. None of these moves fires
// OnChange.
void TTabControl::TabsListChanged(TObject*) {
    // Refilled tabs keep the selection while it still names a tab.
    if (FTabIndex >= FTabs->Count()) FTabIndex = FTabs->Count() > 0 ? FTabs->Count() - 1 : -1;
    if (FTabIndex < 0 && FTabs->Count() > 0 && !ComponentState().Contains(csLoading)) FTabIndex = 0;
    TabsChanged();
}

// ===========================================================================
// TTabSheet

KW_IMPLEMENT_CLASS(TTabSheet)
void TTabSheet::DescribeClass(TClassBuilder<TTabSheet>& c) {
    c.Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
    c.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex);
    c.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    // Made hidden: its page control shows it as the active page.
    c.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(false);
}

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csOpaque};
    FVisible = false;
}

// The loop ends because deleting a control takes it out of its parent's list. RemovePage comes
// last, so the page control forgets the sheet before its memory goes and can choose another active
// page.
TTabSheet::~TTabSheet() {
    Destroying();
    // The sheet's content goes with it, owned or not.
    while (ControlCount() > 0) delete Controls(ControlCount() - 1);
    if (FPageControl) FPageControl->RemovePage(this);
}

// Moves the sheet from one page control to another, or to none for null. RemovePage clears
// FPageControl and the parent. The new parent must be set before InsertPage, since that runs
// PagesChanged, which may size and show the sheet at once. The sheet is added as the last page.
void TTabSheet::SetPageControl(TPageControl* v) {
    if (v == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    SetParent(v);
    if (v) v->InsertPage(this, v->PageCount());
}

// Giving a sheet a page control as its parent component also enters it in the page list, not just
// among the child controls. Any other parent is handled as for an ordinary control.
void TTabSheet::SetParentComponent(TComponent* Value) {
    if (auto* pc = dynamic_cast<TPageControl*>(Value))
        SetPageControl(pc);
    else
        TCustomControl::SetParentComponent(Value);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int v) {
    if (!FPageControl) return;
    auto& pages = FPageControl->FPages;
    v = std::clamp(v, 0, static_cast<int>(pages.size()) - 1);
    pages.erase(std::find(pages.begin(), pages.end(), this));
    // The sheet is taken out before it is put back, so v is its final position. Moving A to 2 in A
    // B C D gives B C D and then B C A D. The clamp to size - 1 keeps the insertion point valid
    // for the shortened list.
    pages.insert(pages.begin() + v, this);
    FPageControl->PagesChanged();
}

// Counts only sheets that show a tab, unlike PageIndex. With pages A, B and C and the tab of B
// hidden, C has PageIndex 2 but TabIndex 1. A sheet without a tab gives -1.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    auto visible = FPageControl->VisibleSheets();
    return static_cast<int>(std::find(visible.begin(), visible.end(), this) - visible.begin());
}

void TTabSheet::SetTabVisible(bool v) {
    if (FTabVisible == v) return;
    FTabVisible = v;
    if (FPageControl) FPageControl->PagesChanged();
}

void TTabSheet::Paint() {
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

void TTabSheet::Dispatch(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // A new caption changes the width of its tab and shifts those after it, so the whole row is
    // laid out again. The base class handles the message first.
    if (Message.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->TabsChanged();
}

// ===========================================================================
// TPageControl

KW_IMPLEMENT_CLASS(TPageControl)
void TPageControl::DescribeClass(TClassBuilder<TPageControl>& c) {
    c.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
    // Destroying comes first so that RemovePage does not activate another sheet and PagesChanged
    // returns at once while the pages are taken off one by one.
    Destroying();
    // Sheets not owned elsewhere go with the control, like other children.
    while (!FPages.empty()) {
        TTabSheet* page = FPages.back();
        // This call takes the page out of FPages, and that is what ends the loop. A sheet that has
        // an owner is only detached, since its owner will delete it; deleting it here as well
        // would free it twice.
        page->SetPageControl(nullptr);
        if (!page->Owner()) delete page;
    }
}

void TPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Sheets in page order (which is the order they are read back in).
    for (TTabSheet* page : FPages)
        if (page->Owner() == Root) Proc(page);
}

// Tab indexes refer to positions in this list, page indexes to positions in FPages. The list is
// built afresh on each call, so it cannot fall out of step with TabVisible.
std::vector<TTabSheet*> TPageControl::VisibleSheets() const {
    std::vector<TTabSheet*> visible;
    for (TTabSheet* page : FPages)
        if (page->FTabVisible) visible.push_back(page);
    return visible;
}

int TPageControl::TabCount() const { return static_cast<int>(VisibleSheets().size()); }
AnsiString TPageControl::TabCaption(int Index) const { return VisibleSheets().at(static_cast<size_t>(Index))->Caption(); }
int TPageControl::CurrentTab() const { return FActivePage ? FActivePage->TabIndex() : -1; }
bool TPageControl::TabHighlighted(int Index) const {
    auto visible = VisibleSheets();
    return Index >= 0 && Index < static_cast<int>(visible.size()) && visible[static_cast<size_t>(Index)]->Highlighted();
}

void TTabSheet::SetHighlighted(bool v) {
    if (FHighlighted == v) return;
    FHighlighted = v;
    if (FPageControl) FPageControl->Invalidate();
}

void TPageControl::SelectTab(int Index) {
    auto visible = VisibleSheets();
    if (Index >= 0 && Index < static_cast<int>(visible.size())) SetActivePage(visible[static_cast<size_t>(Index)]);
}

// Enters the sheet in the list and sets its back pointer before PagesChanged, because
// SetActivePage refuses a sheet whose FPageControl is not this control. Setting the sheet's parent
// is the job of SetPageControl.
void TPageControl::InsertPage(TTabSheet* Page, int Index) {
    Index = std::clamp(Index, 0, PageCount());
    FPages.insert(FPages.begin() + Index, Page);
    Page->FPageControl = this;
    PagesChanged();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end()) return;
    bool wasActive = Page == FActivePage;
    // The successor must be looked up while Page is still in the list, since FindNextPage starts
    // from its position. If Page is the only sheet with a tab, the search wraps round and returns
    // Page itself, which the test below rejects.
    TTabSheet* next = wasActive ? FindNextPage(Page, true, true) : nullptr;
    FPages.erase(it);
    Page->FPageControl = nullptr;
    Page->SetVisible(false);
    if (Page->Parent() == this) Page->SetParent(nullptr);
    if (wasActive) {
        // Cleared before the successor is activated, so SetActivePage sees no old page and leaves
        // the removed sheet and its focus alone.
        FActivePage = nullptr;
        if (next != Page && !ComponentState().Contains(csDestroying)) SetActivePage(next);
    }
    PagesChanged();
}

// Brings selection, sheet positions and tabs back in line after any change to the page list or to
// TabVisible. While loading, no first page is chosen, so a page named by ActivePage is not
// overridden. Loaded calls this again to make the choice then.
void TPageControl::PagesChanged() {
    if (ComponentState().Contains(csDestroying)) return;
    // The active page must show a tab: a hidden one gives way to the next
    // visible sheet, and with none active the first visible sheet is chosen.
    if (FActivePage && !FActivePage->FTabVisible) {
        // Found while the hidden page is still the active one, as the search starts from it. The
        // result is null when no sheet has a tab, and SetActivePage then leaves the control
        // without an active page.
        TTabSheet* next = FindNextPage(FActivePage, true, true);
        FActivePage->SetVisible(false);
        FActivePage = nullptr;
        SetActivePage(next);
    }
    if (!FActivePage && !ComponentState().Contains(csLoading)) {
        auto visible = VisibleSheets();
        if (!visible.empty()) SetActivePage(visible.front());
    }
    PlaceSheets();
    TabsChanged();
}

// Hidden sheets are placed too, so their contents are already laid out at the right size when they
// are shown.
void TPageControl::PlaceSheets() {
    TRect r = DisplayRect();
    for (TTabSheet* page : FPages) page->SetBoundsRect(r);
}

void TPageControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomTabControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceSheets();
}

void TPageControl::Loaded() {
    TCustomTabControl::Loaded();
    PagesChanged();
}

// Switches the active page without firing OnChanging or OnChange. A sheet that belongs to another
// page control is ignored, and null leaves no page shown.
void TPageControl::SetActivePage(TTabSheet* v) {
    if (v && v->FPageControl != this) return;
    if (v == FActivePage) return;
    TTabSheet* old = FActivePage;
    HWND focus = GetFocus();
    // Must be worked out before the old sheet is hidden, because hiding it can move the focus
    // away. The new sheet is shown before the old one is hidden, so the background between them is
    // not exposed.
    bool focusOnOld = old && old->HandleAllocated() && focus && IsChild(old->WindowHandle(), focus);
    FActivePage = v;
    if (v) {
        v->SetBoundsRect(DisplayRect());
        v->BringToFront();
        v->SetVisible(true);
    }
    if (old) old->SetVisible(false);
    // Focus on the page going away moves to the new page's first control,
    // else to the page control, so the keyboard keeps working.
    if (focusOnOld) {
        if (v && v->CanFocus()) v->SelectFirst();
        if (!(v && v->HandleAllocated() && IsChild(v->WindowHandle(), GetFocus())) && CanFocus()) SetFocus();
    }
    if (v) ShowTab(v->TabIndex());
    Invalidate();
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int v) {
    if (v >= 0 && v < PageCount())
        SetActivePage(FPages[static_cast<size_t>(v)]);
    else
        SetActivePage(nullptr);
}

// Searches round the page list from CurPage, wrapping at the ends. CurPage itself is looked at
// last, so it is returned when no other sheet qualifies. The result is null only if the list is
// empty or no sheet passes the tab test.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    if (FPages.empty()) return nullptr;
    int n = PageCount();
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    // For a null or unknown CurPage the start is chosen so that the first step lands on an end:
    // going forward from n - 1 reaches 0, going back from 0 reaches n - 1.
    int start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TTabSheet* page = FPages[static_cast<size_t>(i)];
        if (!CheckTabVisible || page->FTabVisible) return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
    TTabSheet* next = FindNextPage(FActivePage, GoForward, true);
    // Goes through UserSelectTab, so a keyboard switch fires OnChanging and OnChange like a click
    // and can be refused.
    if (next && next != FActivePage) UserSelectTab(next->TabIndex());
}

void TPageControl::Dispatch(TMessage& Message) {
    // Ctrl+Tab turns the pages and Ctrl+Shift+Tab goes backwards, if the focus is on the control
    // or anywhere inside it. The result of 1 tells the sender that the key is used.
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && KeyHeld(VK_CONTROL) && HandleAllocated() &&
        (Focused() || IsChild(WindowHandle(), GetFocus()))) {
        SelectNextPage(!KeyHeld(VK_SHIFT));
        Message.Result = 1;
        return;
    }
    TCustomTabControl::Dispatch(Message);
}

// ===========================================================================
// TCustomUpDown

KW_IMPLEMENT_CLASS(TCustomUpDown)
void TCustomUpDown::DescribeClass(TClassBuilder<TCustomUpDown>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    c.Property("AlignButton", &TCustomUpDown::AlignButton, &TCustomUpDown::SetAlignButton).Default(udRight);
    c.Property("Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate);
    c.Property("ArrowKeys", &TCustomUpDown::ArrowKeys, &TCustomUpDown::SetArrowKeys).Default(true);
    c.Property("Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin).Default(0);
    c.Property("Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax).Default(100);
    c.Property("Increment", &TCustomUpDown::Increment, &TCustomUpDown::SetIncrement).Default(1);
    c.Property("Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation).Default(udVertical);
    c.Property("Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition).Default(0);
    c.Property("Thousands", &TCustomUpDown::Thousands, &TCustomUpDown::SetThousands).Default(true);
    c.Property("Wrap", &TCustomUpDown::Wrap, &TCustomUpDown::SetWrap).Default(false);
    c.Property("OnChanging", &TCustomUpDown::OnChanging);
    c.Property("OnClick", &TCustomUpDown::OnClick);
}

KW_IMPLEMENT_CLASS(TUpDown)
void TUpDown::DescribeClass(TClassBuilder<TUpDown>&) {}

TCustomUpDown::TCustomUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque};
    FWidth = 17;
    FHeight = 25;
    FColor = clBtnFace;
    FParentColor = false;
}

TCustomUpDown::~TCustomUpDown() {
    StopRepeat();
    // The associate's WindowProc holds a lambda that points to this object, so the old procedure
    // has to be put back before the object goes.
    SetAssociate(nullptr);
}

// Attaches the up-down to an edit or other control by hooking its WindowProc. The former associate
// is unhooked first, and FreeNotification asks to be told if the new one is destroyed. The up-down
// then places itself against the associate's left or right side, takes its height, and writes the
// position into it.
void TCustomUpDown::SetAssociate(TWinControl* v) {
    if (v == FAssociate) return;
    if (FAssociate) {
        FAssociate->WindowProc = FAssociateOldProc;
        FAssociateOldProc = nullptr;
        FAssociate->RemoveFreeNotification(this);
    }
    FAssociate = v;
    if (!v) return;
    v->FreeNotification(this);
    // The edit's arrow keys step the up-down.
    FAssociateOldProc = v->WindowProc;
    v->WindowProc = [this](TMessage& m) { AssociateKeyDown(m); };
    if (FAlignButton == udRight)
        SetBounds(v->Left() + v->Width(), v->Top(), FWidth, v->Height());
    else
        SetBounds(v->Left() - FWidth, v->Top(), FWidth, v->Height());
    UpdateAssociate(false);
}

// Runs for each message of the associate. Only the two arrow keys that match the orientation are
// consumed. For a horizontal up-down these are Left and Right, which then no longer move the caret
// in an edit. Everything else goes on to the saved procedure.
void TCustomUpDown::AssociateKeyDown(TMessage& Message) {
    if (Message.Msg == WM_KEYDOWN && FArrowKeys && Enabled()) {
        bool up = FOrientation == udVertical ? Message.WParam == VK_UP : Message.WParam == VK_RIGHT;
        bool down = FOrientation == udVertical ? Message.WParam == VK_DOWN : Message.WParam == VK_LEFT;
        if (up || down) {
            Step(up ? btNext : btPrev);
            Message.Result = 0;
            return;
        }
    }
    // Called through a local copy, because handling the message may change the association and so
    // replace or clear FAssociateOldProc during the call.
    auto proc = FAssociateOldProc;
    if (proc) proc(Message);
}

void TCustomUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate) {
        // The associate is being destroyed, so its WindowProc is not restored; the pointers are
        // just dropped.
        FAssociate = nullptr;
        FAssociateOldProc = nullptr;
    }
}

// The value is widened to 64 bits before its sign is changed, as the smallest int has no positive
// counterpart in 32 bits. The sign is kept apart from the digits so that it does not count in the
// grouping.
AnsiString TCustomUpDown::PositionText(int Value) const {
    AnsiString digits = IntToStr(Value < 0 ? -static_cast<Int64>(Value) : Value);
    if (!FThousands) return Value < 0 ? "-" + digits : digits;
    std::string s = digits.c_str();
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A comma goes before a digit when the number of digits left is a multiple of three. In
        // 1234567 that is at i = 1 with six left and at i = 4 with three left, giving 1,234,567.
        if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return AnsiString((Value < 0 ? "-" : "") + out);
}

// Reads the number now shown in the associate, ignoring commas whether or not FThousands is set.
// Empty text, text that is no number, or a number outside the range gives false and leaves Value
// untouched. A range with Min above Max is not applied.
bool TCustomUpDown::AssociateValue(int& Value) const {
    if (!FAssociate) return false;
    const AnsiString text = FAssociate->Text().Trim();
    std::string digits;
    for (const char* p = text.c_str(); *p; ++p)
        if (*p != ',') digits += *p;
    int typed = 0;
    if (digits.empty() || !TryStrToInt(AnsiString(digits), typed)) return false;
    if (FMin <= FMax && (typed < FMin || typed > FMax)) return false;
    Value = typed;
    return true;
}

// An empty edit stays empty unless the user stepped the control, so a blank field is not filled in
// just because Min or Position was set. With KeepTyped, text such as 007 is left alone when the
// position is 7. The final comparison avoids setting the same text again.
void TCustomUpDown::UpdateAssociate(bool FromUser, bool KeepTyped) {
    // While a form is read the edit is written once, when all is in place.
    if (!FAssociate || ComponentState().Contains(csLoading)) return;
    if (!FromUser && FAssociate->Text().IsEmpty()) return;
    // A position taken from what the user typed leaves the edit as typed.
    if (int shown; KeepTyped && AssociateValue(shown) && shown == FPosition) return;
    AnsiString text = PositionText(FPosition);
    if (FAssociate->Text() != text) FAssociate->SetText(text);
}

void TCustomUpDown::Loaded() {
    TCustomControl::Loaded();
    UpdateAssociate(false);
}

// Min and Max may be set in either order: while Min is above Max nothing is clamped, and the
// position is brought into range once the two agree.
void TCustomUpDown::SetMin(int v) {
    FMin = v;
    if (FMin <= FMax)
        SetPosition(std::clamp(FPosition, FMin, FMax));
    Invalidate();
}

void TCustomUpDown::SetMax(int v) {
    FMax = v;
    if (FMin <= FMax) SetPosition(std::clamp(FPosition, FMin, FMax));
    Invalidate();
}

// Clamps silently and fires neither OnChanging nor OnClick; those belong to Step. It does nothing
// if the clamped value is the current one.
void TCustomUpDown::SetPosition(int v) {
    if (FMin <= FMax) v = std::clamp(v, FMin, FMax);
    if (v == FPosition) return;
    FPosition = v;
    UpdateAssociate(false, true);
}

void TCustomUpDown::SetThousands(bool v) {
    if (FThousands == v) return;
    FThousands = v;
    UpdateAssociate(false);
}

void TCustomUpDown::SetOrientation(TUDOrientation v) {
    FOrientation = v;
    Invalidate();
}

bool TCustomUpDown::CanChange() {
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TCustomUpDown::DoClick(TUDBtnType Button) { OnClick(this, Button); }

// The step behind the buttons, the repeat timer and the associate's arrow keys. A valid typed
// number becomes the position before OnChanging runs, and it stays the position even if the
// handler refuses the step. OnClick fires after the associate has been updated, also when the
// position was already at its limit.
void TCustomUpDown::Step(TUDBtnType Button) {
    // The user may have typed a number: the step starts from it.
    if (int typed; AssociateValue(typed)) FPosition = typed;
    if (!CanChange()) return;
    // Wrapping goes to the opposite end, without carrying the remainder. With a range of 0 to 100
    // and an increment of 5, a step up from 98 makes 103, which becomes 0 with FWrap and 100
    // without.
    int next = FPosition + (Button == btNext ? FIncrement : -FIncrement);
    if (next > FMax)
        next = FWrap ? FMin : FMax;
    else if (next < FMin)
        next = FWrap ? FMax : FMin;
    FPosition = next;
    UpdateAssociate(true);
    DoClick(Button);
}

// The upper half, or the right half when horizontal, counts up. Paint divides the control at the
// same middle, so the two must be changed together.
TUDBtnType TCustomUpDown::ButtonAt(int X, int Y) const {
    if (FOrientation == udVertical) return Y < Height() / 2 ? btNext : btPrev;
    return X >= Width() / 2 ? btNext : btPrev;
}

void TCustomUpDown::Paint() {
    HDC dc = Canvas()->Handle();
    RECT next, prev;
    if (FOrientation == udVertical) {
        next = RECT{0, 0, Width(), Height() / 2};
        prev = RECT{0, Height() / 2, Width(), Height()};
    } else {
        prev = RECT{0, 0, Width() / 2, Height()};
        next = RECT{Width() / 2, 0, Width(), Height()};
    }
    UINT inactive = Enabled() ? 0 : DFCS_INACTIVE;
    UINT nextKind = FOrientation == udVertical ? DFCS_SCROLLUP : DFCS_SCROLLRIGHT;
    UINT prevKind = FOrientation == udVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLLEFT;
    DrawFrameControl(dc, &next, DFC_SCROLL, nextKind | inactive | (FPressed == btNext ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &prev, DFC_SCROLL, prevKind | inactive | (FPressed == btPrev ? DFCS_PUSHED : 0));
}

void TCustomUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    TUDBtnType b = ButtonAt(X, Y);
    // FPressed is set before the step so that the button is drawn pushed and the timer knows which
    // way to go on. The first step comes at once and the timer starts after it.
    FPressed = b;
    Invalidate();
    Step(b);
    if (HandleAllocated()) {
        FRepeating = false;
        SetTimer(WindowHandle(), kRepeatTimer, kFirstRepeatDelay, nullptr);
    }
}

void TCustomUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    StopRepeat();
}

// Ends a press from the mouse, from WM_CANCELMODE or from the destructor. Calling it with nothing
// pressed does no harm. An FPressed of -1 means that no button is down.
void TCustomUpDown::StopRepeat() {
    if (HandleAllocated()) KillTimer(WindowHandle(), kRepeatTimer);
    if (FPressed >= 0) Invalidate();
    FPressed = -1;
    FRepeating = false;
}

void TCustomUpDown::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_TIMER:
        // The FPressed test matters because KillTimer does not take back a WM_TIMER already in the
        // queue. Setting the timer again with the same id replaces the first delay with the
        // shorter interval. Timer messages end here and are not passed to the base class.
        if (Message.WParam == kRepeatTimer && FPressed >= 0) {
            if (!FRepeating) {
                FRepeating = true;
                SetTimer(WindowHandle(), kRepeatTimer, kRepeatInterval, nullptr);
            }
            Step(static_cast<TUDBtnType>(FPressed));
        }
        return;
    case WM_CANCELMODE: StopRepeat(); break;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

// ===========================================================================
// TTrackBar

namespace {
constexpr int kThumbLength = 11;     // along the channel
constexpr int kThumbThickness = 21;
// At least half the thumb's length, so the thumb stays inside the control at both ends of the
// range. PixelOf, ValueAt and ChannelRect all use it and must agree.
constexpr int kChannelMargin = 13;   // from the ends to the first and last position
}  // namespace

KW_IMPLEMENT_CLASS(TTrackBar)
void TTrackBar::DescribeClass(TClassBuilder<TTrackBar>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    c.Property("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
    c.Property("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
    c.Property("Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
    c.Property("Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
    c.Property("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation).Default(trHorizontal);
    c.Property("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
    c.Property("Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
    c.Property("TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks).Default(tmBottomRight);
    c.Property("TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle).Default(tsAuto);
    c.Property("TabStop", &TTrackBar::TabStop, &TTrackBar::SetTabStop).Default(true);
    c.Property("OnChange", &TTrackBar::OnChange);
}

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque};
    FWidth = 150;
    FHeight = 45;
    FTabStop = true;
    FColor = clBtnFace;
    FParentColor = false;
}

void TTrackBar::Changed() { OnChange(this); }

// Setting one limit past the other drags the other along, so FMin never exceeds FMax when
// SetPosition clamps. Setting Min to 20 with Max at 10 makes both 20. SetPosition then moves the
// position if needed and fires OnChange for it.
void TTrackBar::SetMin(int v) {
    FMin = v;
    if (FMax < FMin) FMax = FMin;
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetMax(int v) {
    FMax = v;
    if (FMin > FMax) FMin = FMax;
    SetPosition(FPosition);
    Invalidate();
}

// Every move of the thumb ends here, whether by key, mouse or program, and OnChange fires for all
// of them. Callers can pass values out of range. Nothing happens if the clamped value equals the
// current one.
void TTrackBar::SetPosition(int v) {
    v = std::clamp(v, FMin, FMax);
    if (v == FPosition) return;
    FPosition = v;
    Invalidate();
    Changed();
}

void TTrackBar::SetFrequency(int v) {
    FFrequency = v;
    Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
    if (FOrientation == v) return;
    FOrientation = v;
    // Turning the bar swaps its sides.
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
    Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark v) {
    FTickMarks = v;
    Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle v) {
    FTickStyle = v;
    Invalidate();
}

// Maps a value to the pixel of the thumb's centre along the channel. A bar 150 wide has 150 - 26 =
// 124 usable pixels, so value 5 of 0 to 10 lies at 13 + 62 = 75. The product is formed in 64 bits,
// as it may exceed an int. An empty range or a bar that is too short gives the start of the
// channel.
int TTrackBar::PixelOf(int Value) const {
    int length = (Horizontal() ? Width() : Height()) - 2 * kChannelMargin;
    if (FMax <= FMin || length <= 0) return kChannelMargin;
    return kChannelMargin + static_cast<int>(static_cast<Int64>(Value - FMin) * length / (FMax - FMin));
}

// The inverse of PixelOf, rounded to the nearest value and clamped, so a drag past the ends stops
// at Min or Max.
int TTrackBar::ValueAt(int Pixel) const {
    int length = (Horizontal() ? Width() : Height()) - 2 * kChannelMargin;
    if (FMax <= FMin || length <= 0) return FMin;
    Int64 span = FMax - FMin;
    Int64 offset = static_cast<Int64>(Pixel - kChannelMargin) * span;
    // Half the length is added before dividing, or subtracted for a pixel left of the start,
    // because integer division cuts towards zero. With 124 pixels for 0 to 10, pixel 81 gives (680
    // + 62) / 124 = 5 and pixel 82 gives (690 + 62) / 124 = 6.
    int v = FMin + static_cast<int>((offset + (offset >= 0 ? length / 2 : -length / 2)) / length);
    return std::clamp(v, FMin, FMax);
}

// The channel sits 10 pixels further from the top or left edge when ticks are drawn on that side,
// to make room for them beyond the thumb. It reaches 5 pixels past the first and last positions,
// as far as half the thumb.
TRect TTrackBar::ChannelRect() const {
    int across = FTickMarks == tmTopLeft ? 18 : FTickMarks == tmBoth ? 18 : 8;
    if (FTickStyle == tsNone) across = 8;
    if (Horizontal()) return TRect(kChannelMargin - 5, across + 6, Width() - kChannelMargin + 5, across + 10);
    return TRect(across + 6, kChannelMargin - 5, across + 10, Height() - kChannelMargin + 5);
}

// Centres the thumb on the channel and on PixelOf of the position. The + 1 makes up for the
// halving of odd sizes: 11 / 2 is 5, so the thumb runs from at - 5 to at + 6, which is 11 pixels.
TRect TTrackBar::ThumbRect() const {
    TRect ch = ChannelRect();
    int at = PixelOf(FPosition);
    if (Horizontal()) {
        int mid = (ch.Top + ch.Bottom) / 2;
        return TRect(at - kThumbLength / 2, mid - kThumbThickness / 2, at + kThumbLength / 2 + 1,
                     mid + kThumbThickness / 2 + 1);
    }
    int mid = (ch.Left + ch.Right) / 2;
    return TRect(mid - kThumbThickness / 2, at - kThumbLength / 2, mid + kThumbThickness / 2 + 1,
                 at + kThumbLength / 2 + 1);
}

void TTrackBar::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    RECT ch = ToRECT(ChannelRect());
    DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT);
    TRect thumb = ThumbRect();
    if (FTickStyle != tsNone && FFrequency > 0 && FMax > FMin) {
        c->Pen()->SetColor(clBlack);
        auto tick = [&](int value) {
            int at = PixelOf(value);
            if (Horizontal()) {
                if (FTickMarks != tmTopLeft) MoveToEx(dc, at, thumb.Bottom + 2, nullptr), LineTo(dc, at, thumb.Bottom + 5);
                if (FTickMarks != tmBottomRight) MoveToEx(dc, at, thumb.Top - 5, nullptr), LineTo(dc, at, thumb.Top - 2);
            } else {
                if (FTickMarks != tmTopLeft) MoveToEx(dc, thumb.Right + 2, at, nullptr), LineTo(dc, thumb.Right + 5, at);
                if (FTickMarks != tmBottomRight) MoveToEx(dc, thumb.Left - 5, at, nullptr), LineTo(dc, thumb.Left - 2, at);
            }
        };
        // Ticks at every FFrequency steps belong to tsAuto; any other style that shows ticks gets
        // the two ends. The counter is 64 bits wide so that adding a large frequency near the top
        // of the int range cannot overflow. The ends are drawn separately because the steps may
        // miss FMax.
        if (FTickStyle == tsAuto)
            for (Int64 v = FMin; v < FMax; v += FFrequency) tick(static_cast<int>(v));
        tick(FMin);
        tick(FMax);
    }
    RECT th = ToRECT(thumb);
    c->Brush()->SetColor(clBtnFace);
    FillRect(dc, &th, c->Brush()->Handle());
    DrawEdge(dc, &th, EDGE_RAISED, BF_RECT);
    if (Focused()) {
        RECT all{0, 0, Width(), Height()};
        DrawFocusRect(dc, &all);
    }
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus()) SetFocus();
    TRect thumb = ThumbRect();
    int along = Horizontal() ? X : Y;
    if (Inside(thumb, X, Y)) {
        FDragging = true;
        // Remembers how far from the thumb's centre it was gripped, so the thumb does not jump on
        // the first move. Gripped at 78 with its centre at 75, the offset is 3, and a move to 90
        // is read as pixel 87.
        FDragOffset = along - PixelOf(FPosition);
        return;
    }
    // A click beside the thumb moves it one page towards the mouse. The ends are taken care of by
    // the clamp in SetPosition.
    SetPosition(FPosition + (along < PixelOf(FPosition) ? -FPageSize : FPageSize));
}

void TTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FDragging) SetPosition(ValueAt((Horizontal() ? X : Y) - FDragOffset));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FDragging = false;
}

void TTrackBar::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT:
    case VK_UP: SetPosition(FPosition - FLineSize); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(FPosition + FLineSize); break;
    case VK_PRIOR: SetPosition(FPosition - FPageSize); break;
    case VK_NEXT: SetPosition(FPosition + FPageSize); break;
    case VK_HOME: SetPosition(FMin); break;
    case VK_END: SetPosition(FMax); break;
    default: return;
    }
    // Reached only for the keys handled above, even if the position was already at its limit. The
    // default branch returns earlier and leaves Key for others.
    Key = 0;
}

void TTrackBar::Dispatch(TMessage& Message) {
    // The arrow keys belong to the bar, not to the form's focus moves.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    if (Message.Msg == WM_CANCELMODE) FDragging = false;
    TCustomControl::Dispatch(Message);
}

// ===========================================================================
// TTreeNode

KW_IMPLEMENT_CLASS(TTreeNode)
void TTreeNode::DescribeClass(TClassBuilder<TTreeNode>&) {}

TTreeNode::TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}

// Frees the branch without any notice. Removal through TTreeNodes::Delete empties the child list
// first, so that OnDeletion fires for each node; deleting a node directly would skip that and
// leave a stale pointer in the parent's list.
TTreeNode::~TTreeNode() {
    for (TTreeNode* child : FItems) delete child;
}

TCustomTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

void TTreeNode::SetText(const AnsiString& v) {
    FText = v;
    FOwner->Changed();
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent) ++level;
    return level;
}

int TTreeNode::Index() const {
    const auto& siblings = FOwner->SiblingsOf(FParent);
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Counts in the order of GetNext, parents before children, with collapsed branches included. This
// walks the tree from the start, so its cost grows with the number of nodes.
int TTreeNode::AbsoluteIndex() const {
    int i = 0;
    for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == this) return i;
    return -1;
}

void TTreeNode::SetExpanded(bool v) {
    if (v) Expand(false); else Collapse(false);
}

// OnExpanded fires only when the state really changes, so not for a leaf or a node already open.
// With Recurse each descendant calls Changed as well, which is why FullExpand wraps the work in
// BeginUpdate and EndUpdate.
void TTreeNode::Expand(bool Recurse) {
    if (!FExpanded && HasChildren()) {
        FExpanded = true;
        TreeView()->OnExpanded(TreeView(), this);
    }
    if (Recurse)
        for (TTreeNode* child : FItems) child->Expand(true);
    FOwner->Changed();
}

// Closes the node before moving the selection, so the row search in SetSelected already sees the
// branch as closed. OnCollapsed comes after OnChanging and OnChange for a moved selection. With
// Recurse, the descendants are closed too, even if this node was closed already.
void TTreeNode::Collapse(bool Recurse) {
    if (FExpanded) {
        FExpanded = false;
        TCustomTreeView* tv = TreeView();
        // A selection inside the closed branch moves up to this node.
        for (TTreeNode* p = tv->FSelected ? tv->FSelected->FParent : nullptr; p; p = p->FParent)
            if (p == this) {
                tv->SetSelected(this);
                break;
            }
        tv->OnCollapsed(tv, this);
    }
    if (Recurse)
        for (TTreeNode* child : FItems) child->Collapse(true);
    FOwner->Changed();
}

bool TTreeNode::Selected() const { return TreeView()->FSelected == this; }

void TTreeNode::SetSelected(bool v) {
    if (v)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

// True when every ancestor is open. It says nothing about whether the node is scrolled into the
// window; RowOf tells that.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

void TTreeNode::MakeVisible() {
    for (TTreeNode* p = FParent; p; p = p->FParent) p->Expand(false);
}

TTreeNode* TTreeNode::getNextSibling() const {
    const auto& siblings = FOwner->SiblingsOf(FParent);
    int i = Index();
    return i + 1 < static_cast<int>(siblings.size()) ? siblings[static_cast<size_t>(i + 1)] : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
    const auto& siblings = FOwner->SiblingsOf(FParent);
    int i = Index();
    return i > 0 ? siblings[static_cast<size_t>(i - 1)] : nullptr;
}

// Next node in tree order whatever is expanded: the first child, else the next sibling, else the
// next sibling of the nearest ancestor that has one. In A(B, C), D the walk is A, B, C, D and then
// null.
TTreeNode* TTreeNode::GetNext() const {
    if (!FItems.empty()) return FItems.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* s = n->getNextSibling()) return s;
    return nullptr;
}

// As GetNext, but a collapsed node's children are stepped over. The rows on screen, the scroll
// range and the Down key all follow this order.
TTreeNode* TTreeNode::GetNextVisible() const {
    if (FExpanded && !FItems.empty()) return FItems.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* s = n->getNextSibling()) return s;
    return nullptr;
}

// The row above is the previous sibling or, if that is open, its last visible descendant. Without
// a previous sibling it is the parent, which is null for the first root.
TTreeNode* TTreeNode::GetPrevVisible() const {
    TTreeNode* prev = getPrevSibling();
    if (!prev) return FParent;
    while (prev->FExpanded && !prev->FItems.empty()) prev = prev->FItems.back();
    return prev;
}

void TTreeNode::Delete() { FOwner->Delete(this); }

void TTreeNode::DeleteChildren() {
    while (!FItems.empty()) FOwner->Delete(FItems.back());
}

bool TTreeNode::EditText() {
    TCustomTreeView* tv = TreeView();
    if (tv->FReadOnly) return false;
    tv->BeginEdit(this);
    return tv->IsEditing();
}

// ===========================================================================
// TTreeNodes

KW_IMPLEMENT_CLASS(TTreeNodes)
void TTreeNodes::DescribeClass(TClassBuilder<TTreeNodes>&) {}

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}

TTreeNodes::~TTreeNodes() {
    for (TTreeNode* root : FRoots) delete root;
}

// Every way of adding a node ends here. A null Parent means the root list, and Index is clamped to
// the sibling list. FText is set directly rather than through SetText, so that the tree is told
// once, after the node is in place.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* Parent, int Index, const AnsiString& S, void* Ptr) {
    auto* node = new TTreeNode(this);
    node->FText = S;
    node->FData = Ptr;
    node->FParent = Parent;
    auto& siblings = SiblingsOf(Parent);
    Index = std::clamp(Index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + Index, node);
    Changed();
    return node;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr) {
    TTreeNode* parent = Sibling ? Sibling->FParent : nullptr;
    return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Ptr) {
    return InsertAt(Parent, static_cast<int>(SiblingsOf(Parent).size()), S, Ptr);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const AnsiString& S) {
    return InsertAt(Sibling ? Sibling->FParent : nullptr, 0, S, nullptr);
}

// Puts the new node in front of Sibling, on the same level. With no Sibling it is appended as the
// last root.
TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr) {
    if (!Sibling) return AddObject(nullptr, S, Ptr);
    return InsertAt(Sibling->FParent, Sibling->Index(), S, Ptr);
}

void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node) return;
    // Children go first, each announced through OnDeletion while still whole.
    while (!Node->FItems.empty()) Delete(Node->FItems.back());
    // The tree view must drop its references while Node is still linked, because it looks for a
    // new top row and selection through Node's neighbours. Only then is Node unlinked and freed.
    FOwner->NodeRemoving(Node);
    auto& siblings = SiblingsOf(Node->FParent);
    siblings.erase(std::find(siblings.begin(), siblings.end(), Node));
    delete Node;
    Changed();
}

void TTreeNodes::Clear() {
    BeginUpdate();
    while (!FRoots.empty()) Delete(FRoots.back());
    EndUpdate();
}

int TTreeNodes::Count() const {
    int n = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++n;
    return n;
}

// Walks from the first node, so each call costs up to Index steps; a loop over all nodes is
// cheaper with GetNext. An index past the end leaves node null, and that or a negative index
// throws.
TTreeNode* TTreeNodes::Item(int Index) const {
    TTreeNode* node = GetFirstNode();
    for (int i = 0; node && i < Index; ++i) node = node->GetNext();
    if (!node || Index < 0) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return node;
}

void TTreeNodes::BeginUpdate() { ++FUpdateCount; }

void TTreeNodes::EndUpdate() {
    // Only the outermost EndUpdate tells the tree view, and an EndUpdate without a BeginUpdate is
    // ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
    if (FUpdateCount == 0) FOwner->NodesChanged();
}

// ===========================================================================
// TCustomTreeView

KW_IMPLEMENT_CLASS(TCustomTreeView)
void TCustomTreeView::DescribeClass(TClassBuilder<TCustomTreeView>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    c.Property("BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle).Default(bsSingle);
    c.Property("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection).Default(true);
    c.Property("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent).Default(19);
    c.Property("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly).Default(false);
    c.Property("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons).Default(true);
    c.Property("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines).Default(true);
    c.Property("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot).Default(true);
    c.Property("TabStop", &TCustomTreeView::TabStop, &TCustomTreeView::SetTabStop).Default(true);
    c.Property("OnChange", &TCustomTreeView::OnChange);
    c.Property("OnChanging", &TCustomTreeView::OnChanging);
    c.Property("OnCollapsed", &TCustomTreeView::OnCollapsed);
    c.Property("OnDeletion", &TCustomTreeView::OnDeletion);
    c.Property("OnEdited", &TCustomTreeView::OnEdited);
    c.Property("OnExpanded", &TCustomTreeView::OnExpanded);
}

KW_IMPLEMENT_CLASS(TTreeView)
void TTreeView::DescribeClass(TClassBuilder<TTreeView>&) {}

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
    FWidth = 121;
    FHeight = 97;
    FTabStop = true;
    FColor = clWindow;
    FParentColor = false;
    FItems = new TTreeNodes(this);
}

TCustomTreeView::~TCustomTreeView() {
    Destroying();
    EndEdit(true);
    // The update count is raised and never lowered here, so Clear does not make the dying control
    // refresh itself. OnDeletion still fires for each node, which lets its handler release data
    // attached to nodes.
    FItems->BeginUpdate();
    FItems->Clear();
    delete FItems;
}

void TCustomTreeView::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.Style |= WS_VSCROLL;
}

namespace {
// Rows from the first root down to (not including) Node, or all rows for null.
int RowsBefore(TTreeNodes* items, TTreeNode* Node) {
    int row = 0;
    for (TTreeNode* n = items->GetFirstNode(); n && n != Node; n = n->GetNextVisible()) ++row;
    return row;
}
}  // namespace

void TCustomTreeView::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    int rows = RowsBefore(FItems, nullptr);
    si.nMin = 0;
    // The scroll range includes its last value. For 30 rows and a page of 10 it is 0 to 29, and
    // Windows then lets the thumb go no further than 29 - 10 + 1 = 20, the same limit that
    // ScrollToRow applies.
    si.nMax = std::max(0, rows - 1);
    si.nPage = static_cast<UINT>(std::min(rows, VisibleRows()));
    si.nPos = FTopItem ? RowsBefore(FItems, FTopItem) : 0;
    SetScrollInfo(WindowHandle(), SB_VERT, &si, TRUE);
}

// Row counts visible rows from the first root. With 30 rows and 10 in the window the top row can
// be 20 at most, so callers may pass a row out of range: SB_BOTTOM asks for 30 and gets 20. An
// empty tree yields a null top item.
void TCustomTreeView::ScrollToRow(int Row) {
    int rows = RowsBefore(FItems, nullptr);
    Row = std::clamp(Row, 0, std::max(0, rows - VisibleRows()));
    TTreeNode* n = FItems->GetFirstNode();
    for (int i = 0; n && i < Row; ++i) n = n->GetNextVisible();
    SetTopItem(n);
}

void TCustomTreeView::VScroll(int Request) {
    int top = FTopItem ? RowsBefore(FItems, FTopItem) : 0;
    // A page is one row less than the window shows, so one row stays in sight as an anchor, and at
    // least 1.
    int page = std::max(1, VisibleRows() - 1);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // The position carried in WM_VSCROLL has only 16 bits, so the thumb's full position is asked
    // for here.
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(WindowHandle(), SB_VERT, &si);
    switch (Request) {
    case SB_LINEUP: ScrollToRow(top - 1); break;
    case SB_LINEDOWN: ScrollToRow(top + 1); break;
    case SB_PAGEUP: ScrollToRow(top - page); break;
    case SB_PAGEDOWN: ScrollToRow(top + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollToRow(si.nTrackPos); break;
    case SB_TOP: ScrollToRow(0); break;
    case SB_BOTTOM: ScrollToRow(RowsBefore(FItems, nullptr)); break;
    default: break;
    }
}

bool TCustomTreeView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    int top = FTopItem ? RowsBefore(FItems, FTopItem) : 0;
    // One wheel notch is 120, so turning up by one notch moves the top row up by 3.
    ScrollToRow(top - WheelDelta / WHEEL_DELTA * 3);
    return true;
}

int TCustomTreeView::ItemHeight() const {
    int h = Font()->Height();
    return std::max(h < 0 ? -h : h, 13) + 3;
}

void TCustomTreeView::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    RecreateWnd();
}

void TCustomTreeView::SetHideSelection(bool v) { FHideSelection = v; Invalidate(); }
void TCustomTreeView::SetShowLines(bool v) { FShowLines = v; Invalidate(); }
void TCustomTreeView::SetShowRoot(bool v) { FShowRoot = v; Invalidate(); }
void TCustomTreeView::SetShowButtons(bool v) { FShowButtons = v; Invalidate(); }
void TCustomTreeView::SetIndent(int v) { FIndent = std::max(v, 4); Invalidate(); }

bool TCustomTreeView::CanChange(TTreeNode* Node) {
    bool allow = true;
    OnChanging(this, Node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) { OnChange(this, Node); }

void TCustomTreeView::Delete(TTreeNode* Node) { OnDeletion(this, Node); }

// OnChanging is asked first, and a refusal leaves the selection as it was, so callers that depend
// on the result must check FSelected. An edit in progress is then stored, and OnChange fires last.
// While the control is being destroyed neither event fires.
void TCustomTreeView::SetSelected(TTreeNode* v) {
    if (v == FSelected) return;
    if (!ComponentState().Contains(csDestroying) && !CanChange(v)) return;
    EndEdit(false);
    FSelected = v;
    if (v) {
        v->MakeVisible();
        // Keep the selection in view.
        int row = RowOf(v);
        if (row < 0)
            FTopItem = v;
        else if (row >= VisibleRows())
            for (int i = row - VisibleRows() + 1; i > 0 && FTopItem; --i) FTopItem = FTopItem->GetNextVisible();
    }
    Invalidate();
    if (!ComponentState().Contains(csDestroying)) Change(v);
}

void TCustomTreeView::SetTopItem(TTreeNode* v) {
    FTopItem = v;
    UpdateScrollBar();
    Invalidate();
}

// Called by TTreeNodes::Delete when the node has no children left but is still linked. The order
// matters: an edit on the node is cancelled, OnDeletion fires while the node is whole, and then
// the top row and the selection move off it.
void TCustomTreeView::NodeRemoving(TTreeNode* Node) {
    if (FEditing == Node) EndEdit(true);
    Delete(Node);
    if (FTopItem == Node) FTopItem = Node->GetPrevVisible() ? Node->GetPrevVisible() : Node->getNextSibling();
    if (FSelected == Node) {
        // The selection moves to a neighbour, as a person would expect.
        TTreeNode* next = Node->getNextSibling();
        if (!next) next = Node->getPrevSibling();
        if (!next) next = Node->FParent;
        FSelected = nullptr;
        if (next && !ComponentState().Contains(csDestroying)) {
            // Set directly instead of through SetSelected, so OnChanging is not asked: the node is
            // going and the change cannot be refused. OnChange still fires.
            FSelected = next;
            Change(next);
        }
    }
}

void TCustomTreeView::NodesChanged() {
    // The top row may have ended up inside a branch that was closed. The view then returns to the
    // first root, which is also how the top row is set when the first node is added.
    if (FTopItem && !FTopItem->IsVisible()) FTopItem = nullptr;
    if (!FTopItem) FTopItem = FItems->GetFirstNode();
    UpdateScrollBar();
    Invalidate();
}

// Rows are counted from the top item, so a node scrolled off above the window or inside a closed
// branch gives -1. A node below the window still gets its row number, which may exceed
// VisibleRows.
int TCustomTreeView::RowOf(TTreeNode* Node) const {
    int row = 0;
    for (TTreeNode* n = FTopItem; n; n = n->GetNextVisible(), ++row)
        if (n == Node) return row;
    return -1;
}

int TCustomTreeView::VisibleRows() const { return std::max(1, ClientHeight() / ItemHeight()); }

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
    (void)X;
    // Tested before the division, because a small negative Y divided by the row height would give
    // 0 and hit the top row.
    if (Y < 0) return nullptr;
    int row = Y / ItemHeight();
    TTreeNode* n = FTopItem;
    for (int i = 0; n && i < row; ++i) n = n->GetNextVisible();
    return n;
}

namespace {
// The number of indent steps in front of a node's text. With ShowRoot on, roots move in by one
// step to make room for their lines and buttons; with it off they are at column 0 and have none.
int ColumnOf(const TCustomTreeView* tv, TTreeNode* node) { return node->Level() + (tv->ShowRoot() ? 1 : 0); }
}  // namespace

TRect TCustomTreeView::NodeTextRect(TTreeNode* Node) const {
    int row = RowOf(Node);
    if (row < 0) return TRect();
    // With an indent of 19 and ShowRoot on, a child of a root is in column 2, and its text box
    // starts at 2 * 19 + 2 = 40.
    int x = ColumnOf(this, Node) * FIndent + 2;
    auto* canvas = const_cast<TCustomTreeView*>(this)->Canvas();
    canvas->Font()->Assign(Font());
    int y = row * ItemHeight();
    return TRect(x, y, x + canvas->TextWidth(Node->Text()) + 4, y + ItemHeight());
}

TRect TCustomTreeView::NodeButtonRect(TTreeNode* Node) const {
    int row = RowOf(Node);
    int col = ColumnOf(this, Node);
    if (row < 0 || col < 1 || !FShowButtons || !Node->HasChildren()) return TRect();
    // The button lies in the middle of the indent step before the text. For column 2 and an indent
    // of 19 that is 19 + 9 = 28, and the box is 9 pixels wide, from 24 to 33. The connecting lines
    // in DrawNode use the same middle and must stay in step with it.
    int cx = (col - 1) * FIndent + FIndent / 2;
    int cy = row * ItemHeight() + ItemHeight() / 2;
    return TRect(cx - 4, cy - 4, cx + 5, cy + 5);
}

namespace {
void DottedH(HDC dc, int x1, int x2, int y, COLORREF c) {
    // Whether a pixel is drawn depends on its window position and not on where the line starts, so
    // the dots of separate rows and of crossing lines fit together.
    for (int x = x1; x <= x2; ++x)
        if (((x + y) & 1) == 0) SetPixel(dc, x, y, c);
}
void DottedV(HDC dc, int x, int y1, int y2, COLORREF c) {
    for (int y = y1; y <= y2; ++y)
        if (((x + y) & 1) == 0) SetPixel(dc, x, y, c);
}
}  // namespace

void TCustomTreeView::DrawNode(TCanvas* c, TTreeNode* Node, int Y) {
    HDC dc = c->Handle();
    int h = ItemHeight();
    int col = ColumnOf(this, Node);
    int cy = Y + h / 2;
    COLORREF line = static_cast<COLORREF>(ColorToRGB(clBtnShadow));
    if (FShowLines) {
        if (col >= 1) {
            int cx = (col - 1) * FIndent + FIndent / 2;
            DottedH(dc, cx, col * FIndent, cy, line);
            // The very first root has nothing above it, so its vertical line starts at the middle
            // of the row. A node without a next sibling ends its line at the middle too, which
            // makes the corner.
            bool first = !Node->FParent && Node->Index() == 0;
            DottedV(dc, cx, first ? cy : Y, Node->getNextSibling() ? Y + h - 1 : cy, line);
        }
        // The lines of the ancestors that have more siblings below.
        for (TTreeNode* a = Node->FParent; a; a = a->FParent) {
            int acol = ColumnOf(this, a);
            if (acol >= 1 && a->getNextSibling()) DottedV(dc, (acol - 1) * FIndent + FIndent / 2, Y, Y + h - 1, line);
        }
    }
    TRect b = NodeButtonRect(Node);
    if (b.Width() > 0) {
        RECT br = ToRECT(b);
        c->Brush()->SetColor(clWindow);
        FillRect(dc, &br, c->Brush()->Handle());
        c->Brush()->SetColor(clBtnShadow);
        FrameRect(dc, &br, c->Brush()->Handle());
        int mx = b.Left + 4, my = b.Top + 4;
        c->Pen()->SetColor(clWindowText);
        MoveToEx(dc, mx - 2, my, nullptr);
        // LineTo leaves out its end point, so this draws the five pixels from mx - 2 to mx + 2.
        // The vertical stroke below turns the minus of an open node into the plus of a closed one.
        LineTo(dc, mx + 3, my);
        if (!Node->FExpanded) {
            MoveToEx(dc, mx, my - 2, nullptr);
            LineTo(dc, mx, my + 3);
        }
    }
    TRect t = NodeTextRect(Node);
    RECT tr = ToRECT(t);
    bool selected = Node == FSelected;
    bool focused = Focused();
    TColor fill = Color(), text = Font()->Color();
    if (selected && focused)
        fill = clHighlight, text = clHighlightText;
    else if (selected && !FHideSelection)
        fill = clBtnFace;
    c->Brush()->SetColor(fill);
    FillRect(dc, &tr, c->Brush()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(text)));
    SetBkMode(dc, TRANSPARENT);
    RECT inner{tr.left + 2, tr.top, tr.right, tr.bottom};
    DrawText(dc, Node->Text().c_str(), -1, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (selected && focused) DrawFocusRect(dc, &tr);
}

void TCustomTreeView::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->Font()->Assign(Font());
    int y = 0;
    // Starts at the top item and stops at the first row that lies wholly below the window, so a
    // partly visible last row is drawn too.
    for (TTreeNode* n = FTopItem; n && y < ClientHeight(); n = n->GetNextVisible(), y += ItemHeight())
        DrawNode(c, n, y);
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (CanFocus() && !Focused()) SetFocus();
    if (Button != mbLeft) return;
    TTreeNode* node = GetNodeAt(X, Y);
    if (!node) return;
    TRect b = NodeButtonRect(node);
    if (Inside(b, X, Y)) {
        node->SetExpanded(!node->Expanded());
        return;
    }
    // A click left of the text does not select. Without lines the limit is one indent step further
    // left. There is no limit on the right, so the empty space after the text selects the node as
    // well.
    if (X < NodeTextRect(node).Left - (FShowLines ? 0 : FIndent)) return;
    SetSelected(node);
    // A double click opens or closes the node, but only if the selection was accepted: OnChanging
    // may have refused it just above.
    if (Shift.Contains(ssDouble) && node == FSelected && node->HasChildren()) node->SetExpanded(!node->Expanded());
}

// Keys that move set target and go through SetSelected at the end; the others act on the current
// node directly. Left first closes an open node and only then moves to the parent, and Right first
// opens and then moves to the first child. When there is nowhere to go, target stays null and the
// selection is kept.
void TCustomTreeView::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    TTreeNode* cur = FSelected;
    TTreeNode* target = nullptr;
    switch (Key) {
    case VK_UP: target = cur ? cur->GetPrevVisible() : FItems->GetFirstNode(); break;
    case VK_DOWN: target = cur ? cur->GetNextVisible() : FItems->GetFirstNode(); break;
    case VK_HOME: target = FItems->GetFirstNode(); break;
    case VK_END:
        for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible()) target = n;
        break;
    case VK_LEFT:
        if (cur && cur->Expanded()) cur->Collapse(false);
        else if (cur) target = cur->Parent();
        break;
    case VK_RIGHT:
        if (cur && cur->HasChildren() && !cur->Expanded()) cur->Expand(false);
        else if (cur) target = cur->getFirstChild();
        break;
    case VK_ADD: if (cur) cur->Expand(false); break;
    case VK_SUBTRACT: if (cur) cur->Collapse(false); break;
    case VK_F2: if (cur) cur->EditText(); break;
    default: return;
    }
    if (target) SetSelected(target);
    Key = 0;
}

void TCustomTreeView::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    if (Message.Msg == WM_VSCROLL) {
        VScroll(LOWORD(Message.WParam));
        return;
    }
    TCustomControl::Dispatch(Message);
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
    if (Message.Msg == WM_SIZE) UpdateScrollBar();
}

void TCustomTreeView::FullExpand() {
    FItems->BeginUpdate();
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->getNextSibling()) n->Expand(true);
    FItems->EndUpdate();
}

void TCustomTreeView::FullCollapse() {
    FItems->BeginUpdate();
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->getNextSibling()) n->Collapse(true);
    FItems->EndUpdate();
}

void TCustomTreeView::BeginEdit(TTreeNode* Node) {
    if (FReadOnly || !Node) return;
    // Any earlier edit is cancelled before the new one starts, since there is one editor and one
    // FEditing node at a time.
    EndEdit(true);
    SetSelected(Node);
    // OnChanging may have refused the selection, and then no editor is opened. EditText reports
    // this by returning IsEditing.
    if (FSelected != Node) return;
    FEditing = Node;
    FEditor = new TEdit(nullptr);
    TRect r = NodeTextRect(Node);
    // The editor is a little wider than the text to leave room for typing, and at least 60 pixels
    // for very short names.
    FEditor->SetBounds(r.Left, r.Top, std::max(r.Width() + 30, 60), r.Height());
    FEditor->SetParent(this);
    FEditor->SetText(Node->Text());
    FEditorOldProc = FEditor->WindowProc;
    FEditor->WindowProc = [this](TMessage& m) { EditorKey(m); };
    FEditor->SetFocus();
    FEditor->SelectAll();
}

void TCustomTreeView::EditorKey(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // Asks for all keys, so that Enter and Escape reach the editor instead of being used by
        // the form as its default and cancel keys.
        Message.Result = DLGC_WANTALLKEYS;
        return;
    }
    if (Message.Msg == WM_KEYDOWN && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
        EndEdit(Message.WParam == VK_ESCAPE);
        return;
    }
    if (Message.Msg == WM_CHAR && (Message.WParam == '\r' || Message.WParam == 27)) return;
    auto proc = FEditorOldProc;
    proc(Message);
    // Leaving the editor stores the text, as Enter does. The editor handles the message first, and
    // FEditor is tested because EndEdit clears it and may already have run.
    if (Message.Msg == WM_KILLFOCUS && FEditor) EndEdit(false);
}

void TCustomTreeView::EndEdit(bool Cancel) {
    if (!FEditor) return;
    TEdit* editor = FEditor;
    TTreeNode* node = FEditing;
    // Cleared before anything else, because hiding the editor takes its focus away and may bring
    // another call here; that call then finds no editor and returns.
    FEditor = nullptr;
    FEditing = nullptr;
    AnsiString text = editor->Text();
    bool hadFocus = editor->Focused();
    editor->WindowProc = FEditorOldProc;
    editor->Hide();
    // Not deleted at once: this may run inside the editor's own key message.
    FreeControlLater(editor);
    if (ComponentState().Contains(csDestroying)) return;
    // The focus goes back to the tree only if the editor had it, so that clicking on another
    // control does not pull the focus back.
    if (hadFocus && CanFocus()) SetFocus();
    if (!Cancel && node) {
        OnEdited(this, node, text);
        node->SetText(text);
    }
    Invalidate();
}

// ===========================================================================
// TCustomHotKey

KW_IMPLEMENT_CLASS(TCustomHotKey)
void TCustomHotKey::DescribeClass(TClassBuilder<TCustomHotKey>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    c.Property("HotKey", &TCustomHotKey::HotKey, &TCustomHotKey::SetHotKey).Default(scAlt | 'A');
    c.Property("InvalidKeys", &TCustomHotKey::InvalidKeys, &TCustomHotKey::SetInvalidKeys)
        .Default(THKInvalidKeys{hcNone, hcShift});
    c.Property("Modifiers", &TCustomHotKey::Modifiers, &TCustomHotKey::SetModifiers).Default(THKModifiers{hkAlt});
    c.Property("TabStop", &TCustomHotKey::TabStop, &TCustomHotKey::SetTabStop).Default(true);
}

KW_IMPLEMENT_CLASS(THotKey)
void THotKey::DescribeClass(TClassBuilder<THotKey>&) {}

TCustomHotKey::TCustomHotKey(TComponent* AOwner) : TCustomControl(AOwner), FHotKey(scAlt | 'A') {
    ControlStyle = TControlStyle{csOpaque};
    FWidth = 121;
    FHeight = 25;
    FTabStop = true;
    FColor = clWindow;
    FParentColor = false;
}

void TCustomHotKey::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;   // the sunken frame of an edit
}

// Setting the value from code also drops a combination being recorded. It does not fire OnChange,
// which KeyEvent does for keys pressed by the user.
void TCustomHotKey::SetHotKey(TShortCut v) {
    FHotKey = v;
    FRecording = false;
    FHeld = 0;
    Invalidate();
}

namespace {
AnsiString ModifierText(TShortCut sc) {
    AnsiString s;
    if (sc & scCtrl) s += "Ctrl+";
    if (sc & scShift) s += "Shift+";
    if (sc & scAlt) s += "Alt+";
    return s;
}

THKInvalidKey CombinationOf(TShortCut sc) {
    bool shift = sc & scShift, ctrl = sc & scCtrl, alt = sc & scAlt;
    static const THKInvalidKey table[8] = {hcNone,  hcShift,     hcCtrl,    hcShiftCtrl,
                                           hcAlt,   hcShiftAlt,  hcCtrlAlt, hcShiftCtrlAlt};
    // The three modifiers form a number from 0 to 7 with Shift as 1, Ctrl as 2 and Alt as 4, and
    // the table is laid out in that order. Ctrl+Alt is 6 and gives hcCtrlAlt.
    return table[(shift ? 1 : 0) | (ctrl ? 2 : 0) | (alt ? 4 : 0)];
}

TShortCut HeldModifiers() {
    TShortCut sc = 0;
    if (GetKeyState(VK_SHIFT) < 0) sc |= scShift;
    if (GetKeyState(VK_CONTROL) < 0) sc |= scCtrl;
    if (GetKeyState(VK_MENU) < 0) sc |= scAlt;
    return sc;
}

bool IsModifierKey(Word key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }
}  // namespace

AnsiString TCustomHotKey::HotKeyText() const {
    // While modifiers are held, the field shows them alone, such as Ctrl+Shift+, until a key
    // completes the combination.
    if (FRecording) return ModifierText(FHeld);
    Word key = FHotKey & 0xFF;
    if (key == 0) return "None";
    AnsiString name = ShortCutToText(key);
    if (name.IsEmpty()) return "None";
    return ModifierText(FHotKey) + name;
}

// Pressing Ctrl, Shift and then K shows Ctrl+, then Ctrl+Shift+, and K stores all three and fires
// OnChange. That ends the recording, so letting go of the modifiers afterwards does not disturb
// the stored combination.
void TCustomHotKey::KeyEvent(Word Key, bool Down) {
    TShortCut held = HeldModifiers();
    if (IsModifierKey(Key)) {
        // A press starts a new combination; releases after its key change nothing.
        if (Down) FRecording = true;
        if (!FRecording) return;
        // The held state is what remains after this message: letting go of Shift while Ctrl is
        // down goes back to Ctrl+. Once the last modifier is released without a key, the hot key
        // becomes 0, so a former combination is cleared too.
        if (held != 0) {
            FHeld = held;
        } else {
            // Modifiers released without a key: nothing recorded.
            FRecording = false;
            FHotKey = 0;
            OnChange(this);
        }
        Invalidate();
        return;
    }
    if (!Down) return;
    FRecording = false;
    FHeld = 0;
    // Backspace and Delete clear the field only when pressed alone. With a modifier they are
    // recorded like any other key.
    if ((Key == VK_BACK || Key == VK_DELETE) && held == 0) {
        FHotKey = 0;
    } else {
        TShortCut mods = held;
        // A combination that is not allowed has its modifiers replaced by FModifiers, not added to
        // them. With hcNone and hcShift invalid and hkAlt as the modifier, both A and Shift+A
        // become Alt+A, while Ctrl+A stays as typed.
        if (FInvalidKeys.Contains(CombinationOf(held))) {
            mods = 0;
            if (FModifiers.Contains(hkShift)) mods |= scShift;
            if (FModifiers.Contains(hkCtrl)) mods |= scCtrl;
            if (FModifiers.Contains(hkAlt)) mods |= scAlt;
        }
        FHotKey = static_cast<TShortCut>(mods | (Key & 0xFF));
    }
    Invalidate();
    OnChange(this);
}

// Key messages end here and do not reach the base class, so combinations with Alt are recorded
// instead of acting on menus. The character messages that follow are dropped because the key press
// has already been dealt with.
void TCustomHotKey::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS; return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: KeyEvent(static_cast<Word>(Message.WParam), true); return;
    case WM_KEYUP:
    case WM_SYSKEYUP: KeyEvent(static_cast<Word>(Message.WParam), false); return;
    case WM_CHAR:
    case WM_SYSCHAR: return;
    case WM_LBUTTONDOWN:
        // A click enters the field, as it does any edit.
        if (CanFocus() && !Focused()) SetFocus();
        break;
    default: break;
    }
    TCustomControl::Dispatch(Message);
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
}

void TCustomHotKey::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    // The field's own colour in every state (the owner picks a colour for
    // disabled); only the text greys.
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->Font()->Assign(Font());
    HDC dc = c->Handle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
    RECT r{2, 0, Width(), ClientHeight()};
    DrawText(dc, HotKeyText().c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ===========================================================================
// THeaderControl

KW_IMPLEMENT_CLASS(THeaderSection)
void THeaderSection::DescribeClass(TClassBuilder<THeaderSection>& c) {
    c.Property("Alignment", &THeaderSection::Alignment, &THeaderSection::SetAlignment).Default(taLeftJustify);
    c.Property("MaxWidth", &THeaderSection::MaxWidth, &THeaderSection::SetMaxWidth).Default(10000);
    c.Property("MinWidth", &THeaderSection::MinWidth, &THeaderSection::SetMinWidth).Default(0);
    c.Property("Text", &THeaderSection::Text, &THeaderSection::SetText);
    c.Property("Width", &THeaderSection::Width, &THeaderSection::SetWidth);
}

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

void THeaderSection::SetText(const AnsiString& v) {
    FText = v;
    Changed(false);
}

void THeaderSection::SetWidth(int v) {
    // If Max is below Min, Min wins, which also keeps the limits given to clamp in order. The
    // event argument of true is passed only for a real change of width.
    v = std::clamp(v, FMinWidth, std::max(FMinWidth, FMaxWidth));
    if (v == FWidth) return;
    FWidth = v;
    Changed(true);
}

void THeaderSection::SetMinWidth(int v) {
    FMinWidth = std::max(v, 0);
    // Setting the present width again applies the new limit to it, and nothing more happens if it
    // still fits.
    SetWidth(FWidth);
}

void THeaderSection::SetMaxWidth(int v) {
    FMaxWidth = v;
    SetWidth(FWidth);
}

void THeaderSection::SetAlignment(TAlignment v) {
    FAlignment = v;
    Changed(false);
}

// Positions are not stored but added up from the widths before this section, so resizing one
// section moves all that follow without further work.
int THeaderSection::Left() const {
    int x = 0;
    for (int i = 0; i < Index(); ++i) x += static_cast<THeaderSection*>(Collection()->Items(i))->FWidth;
    return x;
}

KW_IMPLEMENT_CLASS(THeaderSections)
void THeaderSections::DescribeClass(TClassBuilder<THeaderSections>&) {}

THeaderSections::THeaderSections(THeaderControl* AOwner)
    : TOwnedCollection(AOwner, THeaderSection::StaticClass()), FHeader(AOwner) {}

// The whole header is redrawn whichever item changed, since one new width shifts every section to
// its right.
void THeaderSections::Update(TCollectionItem*) { FHeader->Invalidate(); }

KW_IMPLEMENT_CLASS(THeaderControl)
void THeaderControl::DescribeClass(TClassBuilder<THeaderControl>& c) {
    c.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alTop);   // its value at creation
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    c.Property("Sections", &THeaderControl::Sections, &THeaderControl::SetSections);
    c.Property("OnSectionResize", &THeaderControl::OnSectionResize);
}

THeaderControl::THeaderControl(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque};
    FWidth = 150;
    FHeight = 17;
    FAlign = alTop;
    FColor = clBtnFace;
    FParentColor = false;
    FSections = new THeaderSections(this);
}

THeaderControl::~THeaderControl() { delete FSections; }

// Finds the section whose right edge is within 3 pixels of X, or gives -1. Only the horizontal
// position counts.
int THeaderControl::DividerAt(int X) const {
    // The last divider wins, so a section shrunk to nothing can still be widened.
    for (int i = FSections->Count() - 1; i >= 0; --i)
        if (std::abs(X - FSections->Items(i)->Right()) <= 3) return i;
    return -1;
}

void THeaderControl::SectionResize(THeaderSection* Section) { OnSectionResize(this, Section); }

void THeaderControl::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->Font()->Assign(Font());
    SetBkMode(dc, TRANSPARENT);
    int x = 0;
    for (int i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        RECT r{x, 0, x + s->Width(), Height()};
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        RECT text{r.left + 4, r.top, r.right - 4, r.bottom};
        UINT align = s->Alignment() == taCenter ? DT_CENTER : s->Alignment() == taRightJustify ? DT_RIGHT : DT_LEFT;
        DrawText(dc, s->Text().c_str(), -1, &text, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        x = r.right;
    }
    // The space after the last section is drawn as one blank raised section, so the header looks
    // continuous across its full width.
    if (x < Width()) {
        RECT rest{x, 0, Width(), Height()};
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
    }
}

void THeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FSizing = DividerAt(X);
    // Keeps the distance between the mouse and the divider, so the divider does not jump on the
    // first move.
    if (FSizing >= 0) FSizeOffset = FSections->Items(FSizing)->Right() - X;
}

void THeaderControl::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FSizing < 0) return;
    THeaderSection* s = FSections->Items(FSizing);
    int before = s->Width();
    // For a section starting at 50 and ending at 120, gripped at 118, the offset is 2, and a move
    // to 138 gives a width of 138 + 2 - 50 = 90. SetWidth applies the section's limits, and
    // OnSectionResize fires only if the width came out different.
    s->SetWidth(X + FSizeOffset - s->Left());
    if (s->Width() != before) SectionResize(s);
}

void THeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FSizing = -1;
}
