// Grids: the grid controls (layout, scrolling, selection, sizing, moving,
// painting, the in-place editor) and the string grid's cell store.
#include "platform/stdctrls/Grids.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "platform/stdwin/EditControl.h"
#include "platform/win/ScrollBarControl.h"

#include <algorithm>

namespace {
// Form resources name these classes.
const bool gGridsRegistered = [] {
    // Runs while the program's static objects are initialised; the bool exists so that the lambda
    // has something to initialise.
    RegisterClasses({TDrawGrid::StaticClass(), TStringGrid::StaticClass()});
    return true;
}();

// How close to a line the pointer must be to start sizing.
constexpr int kSizingSlack = 2;

// Marked noreturn so that callers can use it as a plain guard, with no return statement after it.
[[noreturn]] void IndexOutOfRange() { throw EInvalidGridOperation("Grid index out of range"); }

// Turns two opposite corners, given in any order, into a rectangle of cells whose four edges are
// all inclusive: (3,1) and (1,4) give columns 1 to 3 and rows 1 to 4.
TGridRect NormalRect(TGridCoord a, TGridCoord b) {
    return TGridRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}


// Start of a visible cell along an axis, or -1 when it is scrolled away or
// beyond the client.
int CellStart(const TGridAxisDrawInfo& a, int index) {
    // Answers -1 rather than throwing, so callers can probe with indexes that may lie outside the
    // grid.
    if (index < 0 || index >= a.GridCellCount) return -1;
    if (index < a.FixedCellCount) {
        // Fixed cells never scroll, so their start is summed from 0 and does not depend on
        // FirstGridCell.
        int pos = 0;
        for (int i = 0; i < index; ++i) pos += a.GetExtent(i) + a.EffectiveLineWidth;
        return pos;
    }
    if (index < a.FirstGridCell) return -1;
    // Scrolling cells follow straight after the fixed part, starting with the first one shown.
    // With a fixed boundary of 65, first cell 3, cells 64 wide and a line of 1, cell 3 starts at
    // 65, cell 4 at 130 and cell 5 at 195.
    int pos = a.FixedBoundary;
    for (int i = a.FirstGridCell; i < index; ++i) {
        pos += a.GetExtent(i) + a.EffectiveLineWidth;
        // Stopping at the client's edge keeps the cost down to the visible cells, however many the
        // grid has.
        if (pos >= a.GridExtent) return -1;
    }
    return pos < a.GridExtent ? pos : -1;
}

// The cell at a position along an axis, -1 for none. The line after a cell
// belongs to the cell.
int CellAt(const TGridAxisDrawInfo& a, int pos) {
    if (pos < 0 || pos >= a.GridExtent) return -1;
    // With one fixed cell of 64 and a line of 1 the boundary is 65: position 64 is the line and
    // belongs to cell 0, while position 65 already belongs to the first scrolling cell.
    if (pos < a.FixedBoundary) {
        int end = 0;
        for (int i = 0; i < a.FixedCellCount; ++i) {
            end += a.GetExtent(i) + a.EffectiveLineWidth;
            if (pos < end) return i;
        }
        return -1;
    }
    int end = a.FixedBoundary;
    for (int i = a.FirstGridCell; i < a.GridCellCount; ++i) {
        end += a.GetExtent(i) + a.EffectiveLineWidth;
        // A cell of size 0 with no line never matches, because it leaves end where the previous
        // cell put it.
        if (pos < end) return i;
    }
    // The position lies inside the client but after the last cell, in the empty remainder.
    return -1;
}

// The visible span [start, end) of cells first..last along an axis, the line
// after the last cell excluded; false when none of them is visible.
bool AxisSpan(const TGridAxisDrawInfo& a, int first, int last, int& start, int& end) {
    int lo = -1;
    int hi = -1;
    for (int i = std::max(first, 0); i <= last && i < a.GridCellCount; ++i) {
        // Cells scrolled away between the fixed part and the first shown cell take up no room, so
        // skipping them keeps the span unbroken. For cells 0 to 9 with one fixed cell and first
        // cell 5, the span runs from cell 0 straight on to cell 5 and beyond.
        if (i >= a.FixedCellCount && i < a.FirstGridCell) continue;
        if (CellStart(a, i) < 0) {
            // Hidden cells before FirstGridCell were skipped above, so a miss here means the
            // client's edge has been passed and no later cell can be visible.
            if (i >= a.FixedCellCount) break;
            continue;
        }
        if (lo < 0) lo = i;
        hi = i;
    }
    if (lo < 0) return false;
    start = CellStart(a, lo);
    // The end is not clipped: when the last visible cell is cut off by the client, the span
    // reaches past the client's edge.
    end = CellStart(a, hi) + a.GetExtent(hi);
    return true;
}
}  // namespace

// ===========================================================================
// TCustomGrid

KW_IMPLEMENT_CLASS(TCustomGrid)
void TCustomGrid::DescribeClass(TClassBuilder<TCustomGrid>& c) {
    // The defaults for Color, Options, ParentColor and TabStop repeat what the constructor sets,
    // so a change in one place needs the same change in the other.
    c.Property("BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle).Default(bsSingle);
    c.Property("Color", &TCustomGrid::Color, &TCustomGrid::SetColor).Default(clWindow);
    c.Property("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount).Default(5);
    c.Property("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth).Default(64);
    c.Property("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight).Default(24);
    c.Property("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing).Default(true);
    c.Property("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor).Default(clBtnFace);
    c.Property("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols).Default(1);
    c.Property("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount).Default(5);
    c.Property("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows).Default(1);
    c.Property("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth).Default(1);
    c.Property("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions)
        .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
    c.Property("ParentColor", &TCustomGrid::ParentColor, &TCustomGrid::SetParentColor).Default(false);
    c.Property("ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars).Default(ssBoth);
    c.Property("TabStop", &TCustomGrid::TabStop, &TCustomGrid::SetTabStop).Default(true);
}

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    // csOpaque holds because Paint covers the whole client: lines, cells and the remainder.
    // csCaptureMouse keeps mouse moves coming while a selection or a sizing drag leaves the
    // control.
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    FOptions = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    FWidth = 320;
    FHeight = 120;
    FColor = clWindow;
    FParentColor = false;
    FTabStop = true;
    // Current cell, anchor and top-left all begin at the first cell that is not fixed, which makes
    // the initial selection that single cell.
    FCurrent = FAnchor = FTopLeft = TGridCoord{FFixedCols, FFixedRows};
}

// The editor tests its grid pointer before each use, so clearing it is enough to cut the link.
TCustomGrid::~TCustomGrid() {
    // The editor is freed with the grid's components, after the grid is gone.
    if (FInplaceEdit) FInplaceEdit->SetGrid(nullptr);
}

// --- size ---

void TCustomGrid::SetColCount(int Value) { SetAxisCount(true, Value); }
void TCustomGrid::SetRowCount(int Value) { SetAxisCount(false, Value); }

// Shared by both counts. The order matters: settle the open edit under the old count, resize the
// stored extents, set the count, pull the fixed count and positions back inside, let descendants
// resize their data through SizeChanged, and then lay out again.
void TCustomGrid::SetAxisCount(bool Columns, int Value) {
    // At least one column and one row always remain; the clamps below rely on count - 1 not being
    // negative.
    if (Value < 1) Value = 1;
    int& count = Columns ? FColCount : FRowCount;
    if (Value == count) return;
    // An edit in a cell that stays is written first; one in a cell that goes is dropped.
    if (FInplaceEdit && (Columns ? FEditCell.X : FEditCell.Y) >= Value) FInplaceEdit->SetModified(false);
    // Must come before the count changes, because a string grid refuses to write to cells outside
    // its current size.
    UpdateText();
    const int oldCols = FColCount;
    const int oldRows = FRowCount;
    std::vector<int>& extents = Columns ? FColWidths : FRowHeights;
    // An empty vector means that every cell has the default size, so there is nothing to resize.
    // Otherwise new entries get the default: going from 5 to 7 columns appends two default widths.
    if (!extents.empty()) extents.resize(static_cast<size_t>(Value), Columns ? FDefaultColWidth : FDefaultRowHeight);
    count = Value;
    int& fixed = Columns ? FFixedCols : FFixedRows;
    // At least one cell stays scrollable: with 2 fixed columns, setting the count to 2 leaves 1
    // fixed, and a count of 1 leaves none.
    if (fixed >= count) fixed = count - 1;
    // Whatever pointed past the end comes back inside; nothing points into the fixed part.
    auto clamp = [&](int& v) { v = std::clamp(v, fixed, count - 1); };
    int& cur = Columns ? FCurrent.X : FCurrent.Y;
    int& anchor = Columns ? FAnchor.X : FAnchor.Y;
    const int oldCur = cur;
    clamp(cur);
    clamp(anchor);
    // Row selection always spans from the first scrolling column to the last, so the clamped
    // columns are replaced by the ends of the new width.
    if (Columns && FOptions.Contains(goRowSelect)) {
        FCurrent.X = FFixedCols;
        FAnchor.X = FColCount - 1;
    }
    // cur is a reference, so this also notices the change made for row selection just above. Any
    // text was written or dropped before, so hiding writes nothing into a cell that is gone.
    if (cur != oldCur) HideEditor();
    int& top = Columns ? FTopLeft.X : FTopLeft.Y;
    clamp(top);
    // Comes before the scroll range and the editor are updated, since both may lead to cell
    // contents being read at the new size.
    SizeChanged(oldCols, oldRows);
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetFixedCols(int Value) {
    // Checked against the present count, so code that raises both values has to raise ColCount
    // first.
    if (Value < 0 || Value >= FColCount)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    if (Value == FFixedCols) return;
    HideEditor();
    FFixedCols = Value;
    // The old position could now lie in the fixed part or be scrolled oddly against it, so view
    // and selection restart at the first scrolling column; rows keep their place.
    FTopLeft.X = FCurrent.X = FAnchor.X = Value;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int Value) {
    if (Value < 0 || Value >= FRowCount) throw EInvalidGridOperation("Fixed row count must be less than row count");
    if (Value == FFixedRows) return;
    HideEditor();
    FFixedRows = Value;
    // Rows only: the columns of the current cell and the anchor stay, so a row selection keeps its
    // full width.
    FTopLeft.Y = FCurrent.Y = FAnchor.Y = Value;
    UpdateScrollRange();
    Invalidate();
}

int TCustomGrid::ColWidths(int Index) const {
    if (Index < 0 || Index >= FColCount) IndexOutOfRange();
    // Widths are stored only once one has been set individually; until then the vector is empty
    // and the default stands for each column.
    return FColWidths.empty() ? FDefaultColWidth : FColWidths[static_cast<size_t>(Index)];
}

int TCustomGrid::RowHeights(int Index) const {
    if (Index < 0 || Index >= FRowCount) IndexOutOfRange();
    return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[static_cast<size_t>(Index)];
}

void TCustomGrid::SetColWidths(int Index, int Value) {
    if (Index < 0 || Index >= FColCount) IndexOutOfRange();
    if (Value < 0) Value = 0;
    // The first individual width fills the vector with the default for all columns, after which it
    // must hold exactly FColCount entries. SetAxisCount and MoveColumn keep it that way.
    if (FColWidths.empty()) FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
    if (FColWidths[static_cast<size_t>(Index)] == Value) return;
    FColWidths[static_cast<size_t>(Index)] = Value;
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    if (Index < 0 || Index >= FRowCount) IndexOutOfRange();
    if (Value < 0) Value = 0;
    // Same scheme as the column widths: empty means default everywhere, otherwise one entry per
    // row.
    if (FRowHeights.empty()) FRowHeights.assign(static_cast<size_t>(FRowCount), FDefaultRowHeight);
    if (FRowHeights[static_cast<size_t>(Index)] == Value) return;
    FRowHeights[static_cast<size_t>(Index)] = Value;
    RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
    if (Value < 0) Value = 0;
    FDefaultColWidth = Value;
    // Widths set individually are discarded. That is why there is no early return for an unchanged
    // value: setting the same default again still resets them.
    FColWidths.clear();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    if (Value < 0) Value = 0;
    FDefaultRowHeight = Value;
    FRowHeights.clear();
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int Value) {
    if (Value < 0) Value = 0;
    if (Value == FGridLineWidth) return;
    FGridLineWidth = Value;
    // The line width enters the position of every cell in both directions, so the full relayout is
    // needed, not just a repaint.
    ColWidthsChanged();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (Value == FFixedColor) return;
    FFixedColor = Value;
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (Value == FOptions) return;
    const TGridOptions old = FOptions;
    FOptions = Value;
    if (Value.Contains(goRowSelect)) {
        // Row selection is expressed with the same two corners as any other selection: the current
        // cell in the first scrolling column and the anchor in the last, both on the current row.
        FCurrent.X = FFixedCols;
        FAnchor = TGridCoord{FColCount - 1, FCurrent.Y};
    } else if (old.Contains(goRowSelect)) {
        // Leaving row selection shrinks the selection to the current cell instead of leaving a
        // full-width range behind.
        FAnchor = FCurrent;
    }
    // Row selection rules out editing, so the editor closes even when goEditing is still on.
    if (!Value.Contains(goEditing) || Value.Contains(goRowSelect)) HideEditor();
    else if (Value.Contains(goAlwaysShowEditor)) ShowEditor();
    // Switching lines on or off changes the effective line width and with it how many cells fit.
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    UpdateScrollRange();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // The border is a window style chosen in CreateParams, so an existing window has to be made
    // anew.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
    if (Value == FDefaultDrawing) return;
    FDefaultDrawing = Value;
    Invalidate();
}

// The common relayout after any change of cell size. The scroll range goes first because it may
// move the top-left; only then can the editor be placed over its cell.
void TCustomGrid::ColWidthsChanged() {
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() { ColWidthsChanged(); }
// Empty hooks, called after the grid has updated its own fields. The string grid uses SizeChanged,
// ColumnMoved and RowMoved to keep its cells in step with them.
void TCustomGrid::TopLeftChanged() {}
void TCustomGrid::SizeChanged(int, int) {}
void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}

// ToIndex is the column's index after the move, because it is taken out before it is put back.
// Moving 0 to 2 in A B C D gives B C D and then B C A D. The current cell keeps its index, not its
// contents.
void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex < 0 || FromIndex >= FColCount || ToIndex < 0 || ToIndex >= FColCount) IndexOutOfRange();
    if (FromIndex == ToIndex) return;
    // Closing the editor writes its text, which must happen while the indexes still name the old
    // cells.
    HideEditor();
    if (!FColWidths.empty()) {
        int w = FColWidths[static_cast<size_t>(FromIndex)];
        FColWidths.erase(FColWidths.begin() + FromIndex);
        FColWidths.insert(FColWidths.begin() + ToIndex, w);
    }
    ColumnMoved(FromIndex, ToIndex);
    Invalidate();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex < 0 || FromIndex >= FRowCount || ToIndex < 0 || ToIndex >= FRowCount) IndexOutOfRange();
    if (FromIndex == ToIndex) return;
    // As in MoveColumn, the edit is written before the row under it gets another index.
    HideEditor();
    if (!FRowHeights.empty()) {
        int h = FRowHeights[static_cast<size_t>(FromIndex)];
        FRowHeights.erase(FRowHeights.begin() + FromIndex);
        FRowHeights.insert(FRowHeights.begin() + ToIndex, h);
    }
    RowMoved(FromIndex, ToIndex);
    Invalidate();
}

// Column widths and row heights that differ from the default are stored as
// lists of every column's width (row's height).
void TCustomGrid::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    auto define = [&](const char* name, bool columns) {
        std::vector<int>& extents = columns ? FColWidths : FRowHeights;
        const int def = columns ? FDefaultColWidth : FDefaultRowHeight;
        // False for an empty vector and also when every stored size equals the default, so a grid
        // of plain sizes has nothing of its own to store.
        bool custom = std::any_of(extents.begin(), extents.end(), [def](int v) { return v != def; });
        Filer->DefineProperty(
            name,
            [this, columns](TReader* Reader) {
                Reader->ReadListBegin();
                for (int i = 0; !Reader->EndOfList(); ++i) {
                    int v = Reader->ReadInteger();
                    // Values beyond the present count are read and ignored, so the list is still
                    // consumed to its end; the count must therefore be set before the sizes are
                    // read.
                    if (columns && i < FColCount) SetColWidths(i, v);
                    if (!columns && i < FRowCount) SetRowHeights(i, v);
                }
                Reader->ReadListEnd();
            },
            [this, columns](TWriter* Writer) {
                Writer->WriteListBegin();
                const int n = columns ? FColCount : FRowCount;
                // Goes through the getters, so the list has one value for each column or row,
                // defaults included, and position alone says which one a value belongs to.
                for (int i = 0; i < n; ++i) Writer->WriteInteger(columns ? ColWidths(i) : RowHeights(i));
                Writer->WriteListEnd();
            },
            custom);
    };
    define("ColWidths", true);
    define("RowHeights", false);
}

// --- position and selection ---

void TCustomGrid::SetCol(int Value) {
    if (Value == FCurrent.X) return;
    // An index outside the grid throws in MoveCurrent; a fixed column is accepted there.
    FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value) {
    if (Value == FCurrent.Y) return;
    FocusCell(FCurrent.X, Value, true);
}

// The current cell and the anchor are opposite corners, in either order; when they are equal the
// selection is one cell.
TGridRect TCustomGrid::Selection() const { return NormalRect(FCurrent, FAnchor); }

void TCustomGrid::SetSelection(const TGridRect& Value) {
    const TGridRect old = Selection();
    // Corners outside the grid are pulled in rather than refused: a right edge of 99 in a grid of
    // 5 columns becomes 4.
    auto inside = [this](TGridCoord c) {
        return TGridCoord{std::clamp(c.X, 0, FColCount - 1), std::clamp(c.Y, 0, FRowCount - 1)};
    };
    FAnchor = inside(Value.TopLeft());
    FCurrent = inside(Value.BottomRight());
    SelectionMoved(old);
}

// Out-of-range values do not throw: MoveTopLeft brings them to the nearest position that can be
// shown.
void TCustomGrid::SetLeftCol(int Value) { MoveTopLeft(Value, FTopLeft.Y); }
void TCustomGrid::SetTopRow(int Value) { MoveTopLeft(FTopLeft.X, Value); }

int TCustomGrid::VisibleColCount() const {
    TGridDrawInfo di;
    CalcDrawInfo(di);
    // Counts whole cells in the scrolling part: first cell 3 and last full cell 6 give 4.
    // CalcDrawInfo starts the last full cell at the first one, so a first cell too wide for the
    // client still counts as 1.
    return di.Horz.LastFullVisibleCell - FTopLeft.X + 1;
}

int TCustomGrid::VisibleRowCount() const {
    TGridDrawInfo di;
    CalcDrawInfo(di);
    return di.Vert.LastFullVisibleCell - FTopLeft.Y + 1;
}

// The full move as the keyboard, the wheel and the Col and Row properties need it: change the
// cell, bring the editor along, report a click. MouseDown calls MoveCurrent itself and does the
// other two steps on its own.
void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
    // Checked before anything changes, so a bad index leaves the grid and an open edit as they
    // were.
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) IndexOutOfRange();
    // The cell being left gets the editor's text before anyone is asked about leaving it.
    UpdateText();
    // A refusal leaves the current cell, the anchor and the scroll position untouched.
    if (!SelectCell(ACol, ARow)) return;
    // Both old values are taken before the change, as they name the cells that must lose their
    // selected or focused look.
    const TGridRect oldSel = Selection();
    const TGridCoord oldCurrent = FCurrent;
    FCurrent = TGridCoord{ACol, ARow};
    // With goAlwaysShowEditor the editor stays up here and the caller's UpdateEdit moves it to the
    // new cell.
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
    // With range selection on and MoveAnchor false the anchor stays, so the selection stretches
    // between it and the new cell. Without range selection the anchor always follows.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    }
    // SelectCell has already been asked about the column that was passed in; the current cell
    // itself then returns to the first scrolling column, as row selection requires.
    if (FOptions.Contains(goRowSelect)) FCurrent.X = FFixedCols;
    if (Show) ClampInView(FCurrent);
    SelectionMoved(oldSel);
    InvalidateCell(oldCurrent.X, oldCurrent.Y);
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

// Extends the selection by moving its far corner while the current cell stays, so SelectCell is
// not asked. With the current cell at (2,2), an anchor at (4,3) selects columns 2 to 4 and rows 2
// to 3. Without range selection it becomes an ordinary move.
void TCustomGrid::MoveAnchor(const TGridCoord& NewAnchor) {
    if (!FOptions.Contains(goRangeSelect)) {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
        return;
    }
    const TGridRect oldSel = Selection();
    FAnchor = NewAnchor;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    // Scrolls to the cell as passed in, not to the last column that row selection puts in the
    // anchor; otherwise extending a row selection would jump sideways.
    ClampInView(NewAnchor);
    SelectionMoved(oldSel);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel) {
    if (!HandleAllocated()) return;
    // Old and new ranges are both repainted: the first to clear cells that dropped out, the second
    // to highlight those that came in.
    InvalidateRect(OldSel);
    InvalidateRect(Selection());
}

// Accepts every cell; TCustomDrawGrid overrides it to ask its event.
bool TCustomGrid::SelectCell(int, int) { return true; }

// The furthest the grid may scroll, found by walking back from the last cell until the room is
// used up. Because it stops there, its cost depends on the visible cells and not on the count.
TGridCoord TCustomGrid::MaxTopLeft() const {
    TGridDrawInfo di;
    CalcDrawInfo(di);
    // The smallest first cell from which the cells up to the last one fit.
    auto axis = [](const TGridAxisDrawInfo& a) {
        const int last = a.GridCellCount - 1;
        if (last < a.FixedCellCount) return a.FixedCellCount;
        const int room = a.GridExtent - a.FixedBoundary;
        // With an extent of 320, a fixed boundary of 65 and ten cells of 64 with lines of 1, the
        // room is 255: cell 9 uses 64, cell 8 makes 129, cell 7 makes 194, and cell 6 would make
        // 259. The answer is 7. The line after the last cell is not counted, and a last cell wider
        // than the room is still returned.
        int used = a.GetExtent(last);
        int best = last;
        for (int i = last - 1; i >= a.FixedCellCount; --i) {
            used += a.GetExtent(i) + a.EffectiveLineWidth;
            if (used > room) break;
            best = i;
        }
        return best;
    };
    return TGridCoord{axis(di.Horz), axis(di.Vert)};
}

void TCustomGrid::ClampInView(const TGridCoord& Coord) {
    if (!HandleAllocated()) {
        // Without a window there is no client to fit: just keep the cell at or after the top-left.
        MoveTopLeft(std::min(FTopLeft.X, std::max(Coord.X, FFixedCols)), std::min(FTopLeft.Y, std::max(Coord.Y, FFixedRows)));
        return;
    }
    TGridDrawInfo di;
    CalcDrawInfo(di);
    auto axis = [](const TGridAxisDrawInfo& a, int cell, int top) {
        // Fixed cells are on screen at every scroll position, so they never cause scrolling.
        if (cell < a.FixedCellCount) return top;
        // A cell before the view becomes the first one shown.
        if (cell < top) return cell;
        if (cell <= a.LastFullVisibleCell) return top;
        // The smallest top that shows the cell completely.
        const int room = a.GridExtent - a.FixedBoundary;
        // For cell 6 with a room of 255, cells of 64 and lines of 1: 64, then 129 with cell 5, 194
        // with cell 4, and 259 with cell 3 is too much. The view starts at cell 4, and cell 6 is
        // the last one shown whole.
        int used = a.GetExtent(cell);
        int newTop = cell;
        for (int i = cell - 1; i >= a.FixedCellCount; --i) {
            used += a.GetExtent(i) + a.EffectiveLineWidth;
            if (used > room) break;
            newTop = i;
        }
        // The cell lies after the view, so the grid may move forward but never back.
        return std::max(newTop, top);
    };
    MoveTopLeft(axis(di.Horz, Coord.X, FTopLeft.X), axis(di.Vert, Coord.Y, FTopLeft.Y));
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    // How far the grid can scroll depends on the client size; without a window any cell up to the
    // last is allowed, and UpdateScrollRange clamps again once the window exists.
    const TGridCoord maxTL = HandleAllocated() ? MaxTopLeft() : TGridCoord{FColCount - 1, FRowCount - 1};
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    ALeft = std::clamp(ALeft, FFixedCols, std::max(FFixedCols, maxTL.X));
    ATop = std::clamp(ATop, FFixedRows, std::max(FFixedRows, maxTL.Y));
    // UpdateScrollRange calls this with the present position just to have it clamped; returning
    // here spares a repaint and a TopLeftChanged when nothing moved.
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    FTopLeft = TGridCoord{ALeft, ATop};
    // FTopLeft is set before these steps because they all read it: the scroll bar shows it, the
    // editor is placed by it, and TopLeftChanged comes last so that handlers see the finished
    // state.
    UpdateScrollPos();
    Invalidate();
    UpdateEdit();
    TopLeftChanged();
}

// --- geometry ---

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const {
    // Computes one direction. With an extent of 320, one fixed cell and cells of 64 with lines of
    // 1, the fixed boundary is 65; cells 1 to 3 end at 130, 195 and 260, cell 4 would end at 325.
    // So the last full cell is 3 and GridBoundary is cut to 320.
    auto axis = [](TGridAxisDrawInfo& a, int lineWidth, int fixed, int first, int count, int extent,
                   std::function<int(int)> getExtent) {
        a.EffectiveLineWidth = lineWidth;
        a.FixedCellCount = fixed;
        a.FirstGridCell = first;
        a.GridCellCount = count;
        a.GetExtent = std::move(getExtent);
        a.FixedBoundary = 0;
        for (int i = 0; i < fixed; ++i) a.FixedBoundary += a.GetExtent(i) + lineWidth;
        a.GridExtent = extent;
        a.GridBoundary = a.FixedBoundary;
        a.FullVisBoundary = a.FixedBoundary;
        // Starts at the first cell, so even when that cell does not fit whole, the value stays
        // valid and page sizes do not drop below one.
        a.LastFullVisibleCell = first;
        for (int i = first; i < count; ++i) {
            a.GridBoundary += a.GetExtent(i) + lineWidth;
            // A cell whose trailing line alone falls outside the client still counts as fully
            // visible: a boundary of 325 passes with an extent of 324 and a line of 1.
            if (a.GridBoundary > extent + lineWidth) {
                a.GridBoundary = extent;
                break;
            }
            a.LastFullVisibleCell = i;
            a.FullVisBoundary = a.GridBoundary;
        }
    };
    const TRect client = GetClientRect();
    // A direction has its lines when the fixed or the cell option for it is
    // on; each area then paints them in its line colour or in its background.
    const bool vertLines = FOptions.Contains(goVertLine) || FOptions.Contains(goFixedVertLine);
    const bool horzLines = FOptions.Contains(goHorzLine) || FOptions.Contains(goFixedHorzLine);
    // The extent functions capture this grid and read its live sizes, so a draw info is for
    // immediate use: it must not outlive the grid or be kept across a change of sizes.
    axis(DrawInfo.Horz, vertLines ? FGridLineWidth : 0, FFixedCols, FTopLeft.X, FColCount, client.Width(),
         [this](int i) { return ColWidths(i); });
    axis(DrawInfo.Vert, horzLines ? FGridLineWidth : 0, FFixedRows, FTopLeft.Y, FRowCount, client.Height(),
         [this](int i) { return RowHeights(i); });
}

TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const {
    TGridDrawInfo di;
    CalcDrawInfo(di);
    TRect r;
    // Corners may come in any order. If either direction has no visible cell the result is the
    // empty rectangle; otherwise it covers just the visible part of the box.
    if (!AxisSpan(di.Horz, std::min(ALeft, ARight), std::max(ALeft, ARight), r.Left, r.Right) ||
        !AxisSpan(di.Vert, std::min(ATop, ABottom), std::max(ATop, ABottom), r.Top, r.Bottom))
        return TRect();
    return r;
}

// Empty when the cell is scrolled away; UpdateEdit relies on this to take the editor off the
// screen.
TRect TCustomGrid::CellRect(int ACol, int ARow) const { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    TGridDrawInfo di;
    CalcDrawInfo(di);
    TGridCoord c{CellAt(di.Horz, X), CellAt(di.Vert, Y)};
    // A miss in one direction makes both -1, so callers may test X alone.
    if (c.X < 0 || c.Y < 0) return TGridCoord{-1, -1};
    return c;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

void TCustomGrid::InvalidateRect(const TGridRect& Cells) {
    if (!HandleAllocated()) return;
    // Cells that are scrolled away give an empty box, so callers need not check visibility before
    // invalidating.
    TRect r = BoxRect(Cells.Left, Cells.Top, Cells.Right, Cells.Bottom);
    if (r.Width() <= 0 && r.Height() <= 0) return;
    // The lines after the cells go too: a focus rectangle may touch them.
    RECT rc{r.Left, r.Top, r.Right + FGridLineWidth, r.Bottom + FGridLineWidth};
    ::InvalidateRect(WindowHandle(), &rc, FALSE);
}

void TCustomGrid::InvalidateCell(int ACol, int ARow) { InvalidateRect(TGridRect{ACol, ARow, ACol, ARow}); }
// Names all rows, from the fixed ones to the last; BoxRect cuts the range down to what is on
// screen.
void TCustomGrid::InvalidateCol(int ACol) { InvalidateRect(TGridRect{ACol, 0, ACol, FRowCount - 1}); }
void TCustomGrid::InvalidateRow(int ARow) { InvalidateRect(TGridRect{0, ARow, FColCount - 1, ARow}); }

// --- scroll bars ---

void TCustomGrid::UpdateScrollRange() {
    // SetWindowPos below can send WM_SIZE at once, and its handler calls this method again; the
    // flag stops that nested call.
    if (!HandleAllocated() || FUpdatingScrollBars) return;
    FUpdatingScrollBars = true;
    // Clears the flag on every way out, including an exception, since a flag left set would switch
    // off all later updates.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FUpdatingScrollBars};
    HWND wnd = WindowHandle();
    const bool allowH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool allowV = FScrollBars == ssVertical || FScrollBars == ssBoth;
    // A bar shows only when there is something to scroll; showing one narrows
    // the client, which may call for the other, so settle in two rounds.
    for (int round = 0; round < 2; ++round) {
        // Measured afresh in each round, as a bar added in the first one has changed the client.
        const TGridCoord maxTL = MaxTopLeft();
        const DWORD style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
        DWORD wanted = style & ~(WS_HSCROLL | WS_VSCROLL);
        // The furthest position equals the fixed count when everything fits, so a bar is wanted
        // only when it is greater.
        if (allowH && maxTL.X > FFixedCols) wanted |= WS_HSCROLL;
        if (allowV && maxTL.Y > FFixedRows) wanted |= WS_VSCROLL;
        // No change in the wanted bars means the layout has settled.
        if (wanted == style) break;
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(wanted));
        // SWP_FRAMECHANGED makes Windows work out the frame again; without it a changed scroll bar
        // style would not take effect on the client.
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // A larger client may leave the top-left past the largest one.
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    // Needed even after MoveTopLeft, which returns early when the position was already right
    // although the range may have changed.
    UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos() {
    if (!HandleAllocated()) return;
    const TGridCoord maxTL = MaxTopLeft();
    HWND wnd = WindowHandle();
    const DWORD style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
    // Bar positions count from the first scrolling cell: with 1 fixed column, a furthest column of
    // 7 and a left column of 4, the range is 0 to 6 and the position 3. ScrollBarMessage adds the
    // fixed count back.
    auto set = [&](int bar, int fixed, int max, int pos) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        si.nMin = 0;
        si.nMax = std::max(0, max - fixed);
        // The range already ends at the last allowed position, so no page size is given; a page
        // would make Windows stop the thumb short of nMax.
        si.nPage = 0;
        si.nPos = pos - fixed;
        SetScrollInfo(wnd, bar, &si, TRUE);
    };
    // Sets just the bars that UpdateScrollRange has put into the window style.
    if (style & WS_HSCROLL) set(SB_HORZ, FFixedCols, maxTL.X, FTopLeft.X);
    if (style & WS_VSCROLL) set(SB_VERT, FFixedRows, maxTL.Y, FTopLeft.Y);
}

void TCustomGrid::ScrollBarMessage(bool Horizontal, int Code, int Pos) {
    const int fixed = Horizontal ? FFixedCols : FFixedRows;
    const int top = Horizontal ? FTopLeft.X : FTopLeft.Y;
    // At least 1, so that a page step always moves.
    const int page = std::max(1, Horizontal ? VisibleColCount() : VisibleRowCount());
    int target = top;
    switch (Code) {
    case SB_LINEUP: target = top - 1; break;
    case SB_LINEDOWN: target = top + 1; break;
    case SB_PAGEUP: target = top - page; break;
    case SB_PAGEDOWN: target = top + page; break;
    case SB_THUMBTRACK:
        // Without goThumbTracking the grid waits for SB_THUMBPOSITION, sent when the thumb is
        // released.
        if (!FOptions.Contains(goThumbTracking)) return;
        target = fixed + Pos;
        break;
    case SB_THUMBPOSITION: target = fixed + Pos; break;
    case SB_TOP: target = fixed; break;
    // Deliberately past the end: like every target computed here, it is brought into range by
    // MoveTopLeft.
    case SB_BOTTOM: target = Horizontal ? FColCount : FRowCount; break;
    default: return;
    }
    if (Horizontal)
        MoveTopLeft(target, FTopLeft.Y);
    else
        MoveTopLeft(FTopLeft.X, target);
}

// --- painting ---

TColor TCustomGrid::NormalLineColor() const {
    // Silver lines would vanish on a silver grid, so that one gets gray. Both sides go through
    // ColorToRGB so that a system colour which happens to be silver is recognised too.
    return ColorToRGB(Color()) == ColorToRGB(clSilver) ? clGray : clSilver;
}

bool TCustomGrid::IsActiveControl() const {
    if (!HandleAllocated()) return false;
    // On a form the form's active control decides, not the window focus. An editor that holds the
    // focus is therefore not covered here, and CanEditShow asks about it separately.
    if (TCustomForm* form = GetParentForm(const_cast<TCustomGrid*>(this))) return form->ActiveControl() == this;
    HWND focus = GetFocus();
    // Without a form the focus decides, and a focused child such as the editor counts as the grid
    // being active.
    return focus && (focus == WindowHandle() || IsChild(WindowHandle(), focus));
}

TGridDrawState TCustomGrid::CellDrawState(int ACol, int ARow) const {
    TGridDrawState state;
    // The current cell is marked focused only while the grid is active, but selected cells stay
    // marked either way.
    if (ACol == FCurrent.X && ARow == FCurrent.Y && IsActiveControl()) state << gdFocused;
    if (Selection().Contains(ACol, ARow)) state << gdSelected;
    return state;
}

// The focus rectangle has to follow the cells, whose backgrounds would otherwise cover it. The
// remainder fills what the grid's own area leaves free, so nothing in the client stays unpainted.
void TCustomGrid::Paint() {
    TGridDrawInfo di;
    CalcDrawInfo(di);
    PaintGridLines(di);
    PaintCellAreas(di);
    PaintRowSelectFocus(di);
    PaintRemainder(di);
}

void TCustomGrid::PaintGridLines(const TGridDrawInfo& di) {
    const bool fixedHorz = FOptions.Contains(goFixedHorzLine);
    const bool fixedVert = FOptions.Contains(goFixedVertLine);
    const int fixedRight = di.Horz.FixedBoundary;
    const int fixedBottom = di.Vert.FixedBoundary;
    // Four regions, each with its own first cell: the fixed corner, the fixed rows, the fixed
    // columns and the scrolling cells. The fixed ones share the fixed line options and colours.
    DrawGridLines(di, fixedHorz, fixedVert, 0, 0, TRect(0, 0, fixedRight, fixedBottom), clBlack, FFixedColor);
    DrawGridLines(di, fixedHorz, fixedVert, FTopLeft.X, 0,
                  TRect(fixedRight, 0, di.Horz.GridBoundary, fixedBottom), clBlack, FFixedColor);
    DrawGridLines(di, fixedHorz, fixedVert, 0, FTopLeft.Y,
                  TRect(0, fixedBottom, fixedRight, di.Vert.GridBoundary), clBlack, FFixedColor);
    DrawGridLines(di, FOptions.Contains(goHorzLine), FOptions.Contains(goVertLine), FTopLeft.X, FTopLeft.Y,
                  TRect(fixedRight, fixedBottom, di.Horz.GridBoundary, di.Vert.GridBoundary), NormalLineColor(),
                  Color());
}

void TCustomGrid::DrawGridLines(const TGridDrawInfo& di, bool DoHorz, bool DoVert, int StartCol, int StartRow,
                                const TRect& Bounds, TColor LineColor, TColor BkColor) {
    // A grid without fixed rows or columns gives empty regions here.
    if (Bounds.Width() <= 0 || Bounds.Height() <= 0) return;
    TCanvas* canvas = Canvas();
    // Each line is a band of the line width after its cell; the direction
    // that is switched off goes first so the other stays unbroken.
    auto bands = [&](bool vertical, bool on) {
        const TGridAxisDrawInfo& a = vertical ? di.Horz : di.Vert;
        const int lw = a.EffectiveLineWidth;
        if (lw <= 0) return;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(on ? LineColor : BkColor);
        int pos = vertical ? Bounds.Left : Bounds.Top;
        const int stop = vertical ? Bounds.Right : Bounds.Bottom;
        for (int i = vertical ? StartCol : StartRow; i < a.GridCellCount && pos < stop; ++i) {
            // Steps over the cell and then paints its line: from 65 with cells of 64 and a line of
            // 1, the bands are 129 to 130, 194 to 195 and so on. The last band is cut at the
            // region's edge.
            pos += a.GetExtent(i);
            const int end = std::min(pos + lw, stop);
            if (pos < end) {
                if (vertical)
                    canvas->FillRect(TRect(pos, Bounds.Top, end, Bounds.Bottom));
                else
                    canvas->FillRect(TRect(Bounds.Left, pos, Bounds.Right, end));
            }
            pos += lw;
        }
    };
    if (!DoVert) bands(true, false);
    if (!DoHorz) bands(false, false);
    if (DoVert) bands(true, true);
    if (DoHorz) bands(false, true);
}

void TCustomGrid::PaintCellAreas(const TGridDrawInfo& di) {
    const int fixedRight = di.Horz.FixedBoundary;
    const int fixedBottom = di.Vert.FixedBoundary;
    // The same four regions as the lines. The three fixed ones pass gdFixed, which also keeps
    // their cells from being shown as selected or focused.
    DrawCellArea(di, 0, 0, 0, 0, fixedRight, fixedBottom, FFixedColor, TGridDrawState{gdFixed});
    DrawCellArea(di, FTopLeft.X, 0, fixedRight, 0, di.Horz.GridBoundary, fixedBottom, FFixedColor,
                 TGridDrawState{gdFixed});
    DrawCellArea(di, 0, FTopLeft.Y, 0, fixedBottom, fixedRight, di.Vert.GridBoundary, FFixedColor,
                 TGridDrawState{gdFixed});
    DrawCellArea(di, FTopLeft.X, FTopLeft.Y, fixedRight, fixedBottom, di.Horz.GridBoundary, di.Vert.GridBoundary,
                 Color(), TGridDrawState{});
}

void TCustomGrid::DrawCellArea(const TGridDrawInfo& di, int StartCol, int StartRow, int StartX, int StartY,
                               int StopX, int StopY, TColor AreaColor, TGridDrawState IncludeState) {
    TCanvas* canvas = Canvas();
    const bool fixedArea = IncludeState.Contains(gdFixed);
    const bool editorShown = FEditorMode && FInplaceEdit && FInplaceEdit->Visible();
    int y = StartY;
    for (int row = StartRow; row < FRowCount && y < StopY; ++row) {
        const int h = RowHeights(row);
        int x = StartX;
        for (int col = StartCol; col < FColCount && x < StopX; ++col) {
            const int w = ColWidths(col);
            const TRect where(x, y, x + w, y + h);
            RECT rc = ToRECT(where);
            // Cells outside the area being repainted are skipped, so a small invalidation does not
            // run DrawCell for the whole grid.
            if (w > 0 && h > 0 && RectVisible(canvas->Handle(), &rc)) {
                TGridDrawState state = IncludeState;
                // Only scrolling cells ask for focus and selection; a fixed cell inside the
                // selected range keeps its fixed look.
                if (!fixedArea) state += CellDrawState(col, row);
                const bool focused = state.Contains(gdFocused);
                // The cell under the open editor is left out, since the editor shows its contents.
                if (!(focused && editorShown && col == FEditCell.X && row == FEditCell.Y)) {
                    // Reset for every cell, because the highlight colour or a DrawCell handler may
                    // have changed the canvas font for the one before.
                    canvas->Font()->Assign(Font());
                    if (FDefaultDrawing) {
                        canvas->Brush()->SetStyle(bsSolid);
                        // The focused cell normally keeps the plain background, so that it stands
                        // out within a selected range; goDrawFocusSelected and goRowSelect
                        // highlight it as well.
                        if (state.Contains(gdSelected) &&
                            (!focused || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect))) {
                            canvas->Brush()->SetColor(clHighlight);
                            canvas->Font()->SetColor(clHighlightText);
                        } else {
                            canvas->Brush()->SetColor(AreaColor);
                        }
                        canvas->FillRect(where);
                    }
                    // The background is already filled with default drawing on; with it off,
                    // DrawCell gets an unfilled cell and has to paint all of it.
                    DrawCell(col, row, where, state);
                    if (FDefaultDrawing && fixedArea && Ctl3D &&
                        (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goFixedHorzLine)))
                        DrawFixedCellEdges(where);
                    // Drawn after DrawCell so that the contents cannot cover it. With row
                    // selection the focus is drawn once round the whole row by
                    // PaintRowSelectFocus.
                    if (FDefaultDrawing && focused && !FOptions.Contains(goRowSelect) &&
                        !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)))
                        canvas->DrawFocusRect(where);
                }
            }
            x += w + di.Horz.EffectiveLineWidth;
        }
        y += h + di.Vert.EffectiveLineWidth;
    }
}

void TCustomGrid::DrawFixedCellEdges(const TRect& ARect) {
    RECT rc = ToRECT(ARect);
    DrawEdge(Canvas()->Handle(), &rc, BDR_RAISEDINNER, BF_RECT);
}

void TCustomGrid::PaintRowSelectFocus(const TGridDrawInfo& di) {
    if (!FOptions.Contains(goRowSelect) || !FDefaultDrawing || !IsActiveControl()) return;
    const TGridRect sel = Selection();
    // The left edge starts at the first shown column, since the columns before it are scrolled
    // away.
    TRect r = BoxRect(std::max(sel.Left, FTopLeft.X), sel.Top, sel.Right, sel.Bottom);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    r.Left = std::max(r.Left, di.Horz.FixedBoundary);
    Canvas()->DrawFocusRect(r);
}

void TCustomGrid::PaintRemainder(const TGridDrawInfo& di) {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    const TRect client = GetClientRect();
    // Two rectangles that do not overlap: right of the cells down to their lower edge, then
    // everything below at full width. For a 400 by 300 client with cells ending at 320 and 120,
    // these are 320 to 400 by 0 to 120 and 0 to 400 by 120 to 300.
    if (di.Horz.GridBoundary < client.Right)
        canvas->FillRect(TRect(di.Horz.GridBoundary, 0, client.Right, di.Vert.GridBoundary));
    if (di.Vert.GridBoundary < client.Bottom)
        canvas->FillRect(TRect(0, di.Vert.GridBoundary, client.Right, client.Bottom));
}

// --- window ---

void TCustomGrid::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // WS_CLIPCHILDREN keeps the grid's painting off the in-place editor, which is a child window.
    Params.Style |= WS_TABSTOP | WS_CLIPCHILDREN;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    // Scroll bars come and go with the content (UpdateScrollRange).
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Before its window exists the grid's client is already the one inside its
// border: columns fitted to it then (as a form lays itself out at creation)
// fit the window it gets.
TRect TCustomGrid::GetClientRect() const {
    const TRect r = TCustomControl::GetClientRect();
    if (HandleAllocated() || FBorderStyle != bsSingle) return r;
    // A sunken edge takes 2 pixels on each side and a plain border 1, so a 320 by 120 grid gives
    // 316 by 116 with the sunken edge.
    const int edge = Ctl3D ? 2 : 1;
    return TRect(0, 0, std::max(0, r.Width() - 2 * edge), std::max(0, r.Height() - 2 * edge));
}

void TCustomGrid::CreateWnd() {
    TCustomControl::CreateWnd();
    // UpdateScrollRange does nothing without a window, so this is the first moment at which the
    // bars can be worked out.
    UpdateScrollRange();
}

void TCustomGrid::Loaded() {
    TCustomControl::Loaded();
    // Covers a window that already exists when loading ends; otherwise the call returns at once
    // and CreateWnd does the work.
    UpdateScrollRange();
}

void TCustomGrid::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between controls.
        Message.Result = DLGC_WANTARROWS;
        if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
        return;
    case WM_CHAR: {
        const auto ch = static_cast<unsigned char>(Message.WParam);
        // Backspace and printable characters open the editor. Other control characters, Enter
        // among them, take the normal way to KeyPress.
        if (FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && (ch == 8 || ch >= 32)) {
            // The key that opens the editor is its first keystroke.
            ShowEditor();
            // If the editor could not be shown, the character goes on to ordinary handling instead
            // of being lost.
            if (FInplaceEdit && FInplaceEdit->Visible() && FInplaceEdit->HandleAllocated()) {
                SendMessage(FInplaceEdit->Handle(), WM_CHAR, Message.WParam, Message.LParam);
                return;
            }
        }
        break;
    }
    case WM_SETFOCUS:
        TCustomControl::Dispatch(Message);
        // Focus coming back from the editor leaves it where it is.
        if (!FInplaceEdit || !FInplaceEdit->HandleAllocated() ||
            reinterpret_cast<HWND>(Message.WParam) != FInplaceEdit->WindowHandle()) {
            InvalidateRect(Selection());
            UpdateEdit();
        }
        return;
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        // The focused look depends on the grid being active, so the selection is repainted when
        // the focus goes.
        InvalidateRect(Selection());
        return;
    case WM_SIZE:
        // The inherited handling comes first, so that the range and the editor are worked out for
        // the new size.
        TCustomControl::Dispatch(Message);
        UpdateScrollRange();
        UpdateEdit();
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (Message.LParam == 0) {   // from the window's own bars
            ScrollBarMessage(Message.Msg == WM_HSCROLL, Message.WParamLo(), static_cast<short>(Message.WParamHi()));
            return;
        }
        break;
    case WM_SETCURSOR: {
        auto& m = MessageAs<TWMSetCursor>(Message);
        // During a drag the cursor is left alone, and outside the client the system picks it.
        if (m.HitTest() == HTCLIENT && FGridState == gsNormal) {
            POINT p;
            GetCursorPos(&p);
            ::ScreenToClient(WindowHandle(), &p);
            TGridState state;
            int index, pos, ofs;
            if (CalcSizingState(p.x, p.y, state, index, pos, ofs)) {
                ::SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(state == gsColSizing ? IDC_SIZEWE : IDC_SIZENS)));
                // A result of 1 tells Windows that the cursor is set, so it does not replace it.
                Message.Result = 1;
                return;
            }
        }
        break;
    }
    case WM_CANCELMODE:
    case CM_CANCELMODE:
        // MouseUp acts on this state, so resetting it abandons a column or row being dragged, with
        // nothing moved.
        FGridState = gsNormal;
        break;
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(Message);
        // The editor has its own font object and must be given the new one.
        if (FInplaceEdit) FInplaceEdit->Font()->Assign(Font());
        ColWidthsChanged();
        return;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

// --- keys ---

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // An OnKeyDown handler that sets Key to 0 has dealt with the key itself.
    if (Key == 0) return;
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool rowSelect = FOptions.Contains(goRowSelect);
    // The key changes copies, freely and even past the edges; clamping and applying happen once at
    // the end.
    TGridCoord cur = FCurrent;
    TGridCoord top = FTopLeft;
    const int rowPage = std::max(1, VisibleRowCount());
    switch (Key) {
    case VK_UP: --cur.Y; break;
    case VK_DOWN: ++cur.Y; break;
    case VK_LEFT:
        // With row selection there is no column to move to, so left and right scroll the view
        // instead.
        if (rowSelect) --top.X; else --cur.X;
        break;
    case VK_RIGHT:
        if (rowSelect) ++top.X; else ++cur.X;
        break;
    case VK_PRIOR:
        // Cell and view move by the same number of rows, so the current cell keeps its place on
        // screen: a page of 4 takes row 3 with top row 1 to row 7 with top row 5.
        cur.Y -= rowPage;
        top.Y -= rowPage;
        break;
    case VK_NEXT:
        cur.Y += rowPage;
        top.Y += rowPage;
        break;
    case VK_HOME:
        if (rowSelect) top.X = FFixedCols; else cur.X = FFixedCols;
        if (ctrl) cur.Y = FFixedRows;
        break;
    case VK_END:
        if (rowSelect) top.X = FColCount - 1; else cur.X = FColCount - 1;
        if (ctrl) cur.Y = FRowCount - 1;
        break;
    case VK_TAB:
        if (!FOptions.Contains(goTabs) || Shift.Contains(ssAlt)) return;
        // Along the row, then on to the next row, wrapping round the grid.
        if (Shift.Contains(ssShift)) {
            // Going back from the first scrolling column leads to the last column of the row
            // above, and from the first scrolling row to the last one.
            if (--cur.X < FFixedCols) {
                cur.X = FColCount - 1;
                if (--cur.Y < FFixedRows) cur.Y = FRowCount - 1;
            }
        } else if (++cur.X >= FColCount) {
            // With 5 columns, 1 of them fixed, Tab at column 4 of row 1 goes to column 1 of row 2.
            cur.X = FFixedCols;
            if (++cur.Y >= FRowCount) cur.Y = FFixedRows;
        }
        if (rowSelect) cur.X = FCurrent.X;
        break;
    case VK_F2:
        SetEditorMode(true);
        return;
    case VK_ESCAPE:
        if (FInplaceEdit && FInplaceEdit->Visible()) {
            // Cancel: the cell keeps its text and nothing is written.
            FInplaceEdit->UpdateContents();
            FInplaceEdit->SelectAll();
            if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
        }
        return;
    default: return;
    }
    // Steps past an edge end at the edge, and the keyboard never enters the fixed cells.
    cur.X = std::clamp(cur.X, FFixedCols, FColCount - 1);
    cur.Y = std::clamp(cur.Y, FFixedRows, FRowCount - 1);
    // The view moves first; the move of the cell then corrects it if the cell would still be out
    // of view.
    if (!(top == FTopLeft)) MoveTopLeft(top.X, top.Y);
    if (!(cur == FCurrent)) {
        // Shift with a movement key moves the current cell and keeps the anchor. A Shift click
        // works the other way round and moves the anchor. Tab is excluded because its Shift means
        // backwards.
        if (Shift.Contains(ssShift) && Key != VK_TAB && FOptions.Contains(goRangeSelect)) {
            MoveCurrent(cur.X, cur.Y, false, true);
            UpdateEdit();
            Click();
        } else {
            FocusCell(cur.X, cur.Y, true);
        }
    }
}

void TCustomGrid::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // Enter alone is handled here; it opens the editor, or closes it and so writes the text.
    if (Key != '\r') return;
    if (FOptions.Contains(goAlwaysShowEditor)) {
        // Enter commits; the editor stays.
        UpdateText();
        if (FInplaceEdit) FInplaceEdit->SelectAll();
    } else if (FEditorMode) {
        HideEditor();
    } else {
        ShowEditor();
    }
    // A zero tells the caller that Enter is used up; the editor's KeyPress stops on it.
    Key = 0;
}

void TCustomGrid::DoExit() {
    TCustomControl::DoExit();
    // Needed separately from HideEditor: with goAlwaysShowEditor the editor stays visible, but its
    // text must still reach the cell.
    UpdateText();
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
    // The wheel moves the current row rather than the view, one row at a time. It reports the
    // wheel as handled even on the last row.
    if (FCurrent.Y < FRowCount - 1) SetRow(FCurrent.Y + 1);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
    // Stops at the first scrolling row.
    if (FCurrent.Y > FFixedRows) SetRow(FCurrent.Y - 1);
    return true;
}

// --- mouse ---

bool TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                  int& SizingOfs) const {
    TGridDrawInfo di;
    CalcDrawInfo(di);
    // Lines are grabbed in the fixed band: columns in the fixed rows, rows in the fixed columns.
    auto find = [&](const TGridAxisDrawInfo& a, int pos) {
        for (int i = 0; i < a.GridCellCount; ++i) {
            const int start = CellStart(a, i);
            if (start < 0) {
                // Cells before FirstGridCell are merely scrolled away and the search goes on; a
                // miss from there on means the rest is beyond the client.
                if (i >= a.FirstGridCell) break;   // past the last visible cell
                continue;
            }
            const int line = start + a.GetExtent(i);
            // For a cell from 65 to 129 with a line of 1, positions 127 to 131 grab the line.
            // Where the zones of narrow cells overlap, the lower index wins.
            if (pos >= line - kSizingSlack && pos < line + a.EffectiveLineWidth + kSizingSlack) {
                Index = i;
                SizingPos = line;
                // The distance from pointer to line, kept so that the line does not jump when the
                // drag starts: grabbing at 127 for a line at 129 gives 2.
                SizingOfs = line - pos;
                return true;
            }
        }
        return false;
    };
    // Columns are tried first, so in the fixed corner, where both could match, the column line
    // wins.
    if (FOptions.Contains(goColSizing) && Y >= 0 && Y < di.Vert.FixedBoundary && find(di.Horz, X)) {
        State = gsColSizing;
        return true;
    }
    if (FOptions.Contains(goRowSizing) && X >= 0 && X < di.Horz.FixedBoundary && find(di.Vert, Y)) {
        State = gsRowSizing;
        return true;
    }
    return false;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // If the editor already has the focus it stays there, since taking it to the grid would run
    // the leave handling for nothing.
    if (CanFocus() && !Focused() && !(FInplaceEdit && FInplaceEdit->Focused())) {
        SetFocus();
        // Focus changes run event handlers, and one of them may have destroyed the grid, so no
        // member may be touched before this check.
        if (!ControlAlive(this)) return;
    }
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        DblClick();
    } else if (Button == mbLeft) {
        TGridState sizing;
        // The sizing fields are written only when a line is hit, and they stay fixed for the whole
        // drag.
        if (CalcSizingState(X, Y, sizing, FSizingIndex, FSizingPos, FSizingOfs)) {
            FGridState = sizing;
        } else {
            const TGridCoord hit = MouseCoord(X, Y);
            if (hit.X >= 0) {
                const bool inFixedRows = hit.Y < FFixedRows;
                const bool inFixedCols = hit.X < FFixedCols;
                // Columns are dragged by their fixed rows and rows by their fixed columns; the
                // corner where both meet starts neither.
                if (inFixedRows && !inFixedCols && FOptions.Contains(goColMoving)) {
                    FGridState = gsColMoving;
                    // Both begin at the same index, so a press and release without movement moves
                    // nothing.
                    FMoveIndex = FMovePos = hit.X;
                } else if (inFixedCols && !inFixedRows && FOptions.Contains(goRowMoving)) {
                    FGridState = gsRowMoving;
                    FMoveIndex = FMovePos = hit.Y;
                } else if (!inFixedRows && !inFixedCols) {
                    // A click on the cell that is already current opens the editor instead of
                    // starting a selection.
                    if (FOptions.Contains(goEditing) && hit == FCurrent) {
                        ShowEditor();
                    } else {
                        if (Shift.Contains(ssShift))
                            MoveAnchor(hit);
                        else
                            MoveCurrent(hit.X, hit.Y, true, true);
                        UpdateEdit();
                        FGridState = gsSelecting;
                    }
                    Click();
                }
            }
        }
    }
    // Click and DblClick run handlers that may destroy the grid.
    if (!ControlAlive(this)) return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    switch (FGridState) {
    case gsSelecting: {
        const TGridCoord hit = MouseCoord(X, Y);
        // Does nothing while the pointer stays in one cell, comparing with whichever corner the
        // drag moves: the anchor with range selection, otherwise the current cell. A miss of -1
        // and the fixed cells are ignored.
        if (hit.X >= FFixedCols && hit.Y >= FFixedRows && !(hit == (FOptions.Contains(goRangeSelect) ? FAnchor : FCurrent)))
            MoveAnchor(hit);
        break;
    }
    case gsColSizing:
    case gsRowSizing: {
        // The line follows the pointer; a cell is never narrower than nothing.
        const bool cols = FGridState == gsColSizing;
        TGridDrawInfo di;
        CalcDrawInfo(di);
        const int start = CellStart(cols ? di.Horz : di.Vert, FSizingIndex);
        // A line whose cell is no longer visible cannot be measured, so the size stays as it is.
        if (start >= 0) {
            // Pointer plus offset is where the line should be, and less the cell's start that is
            // the size: for a start of 65 and an offset of 2, a pointer at 160 gives 97.
            const int size = std::max(0, (cols ? X : Y) + FSizingOfs - start);
            if (cols)
                SetColWidths(FSizingIndex, size);
            else
                SetRowHeights(FSizingIndex, size);
        }
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        const TGridCoord hit = MouseCoord(X, Y);
        // Over the fixed part or outside the cells the last valid target is kept, so a scrolling
        // column cannot be dropped among the fixed ones.
        if (FGridState == gsColMoving && hit.X >= FFixedCols) FMovePos = hit.X;
        if (FGridState == gsRowMoving && hit.Y >= FFixedRows) FMovePos = hit.Y;
        break;
    }
    default: break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        const TGridState state = FGridState;
        // Applies the release position as a last step of the drag, in case it differs from the
        // last move.
        if (state == gsSelecting || state == gsColSizing || state == gsRowSizing) MouseMove(Shift, X, Y);
        // Back to normal before the move is carried out, so that the handlers it calls do not find
        // a drag still running; the saved copy decides what to do.
        FGridState = gsNormal;
        if (state == gsColMoving && FMovePos != FMoveIndex) MoveColumn(FMoveIndex, FMovePos);
        if (state == gsRowMoving && FMovePos != FMoveIndex) MoveRow(FMoveIndex, FMovePos);
        if (!ControlAlive(this)) return;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// --- editing ---

bool TCustomGrid::CanEditShow() {
    // The focus test has three ways in: an editor that is always shown needs no focus, otherwise
    // the grid must be active or the editor itself must hold the focus. The window must exist and
    // the form must not be in the designer.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode && HandleAllocated() &&
           !ComponentState().Contains(csDesigning) &&
           (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl() ||
            (FInplaceEdit && FInplaceEdit->Focused()));
}

bool TCustomGrid::CanEditModify() { return true; }
bool TCustomGrid::CanEditAcceptKey(char) { return true; }
AnsiString TCustomGrid::GetEditText(int, int) { return AnsiString(); }
void TCustomGrid::SetEditText(int, int, const AnsiString&) {}
AnsiString TCustomGrid::GetEditMask(int, int) { return AnsiString(); }
// EM_LIMITTEXT takes 0 as the edit control's own maximum, so this means no limit set by the grid.
int TCustomGrid::GetEditLimit() { return 0; }

// The factory for the editor; UpdateEdit then gives it its grid and parent, so an override only
// has to construct the object.
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

void TCustomGrid::SetEditorMode(bool Value) {
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor() {
    if (!FOptions.Contains(goEditing) || FOptions.Contains(goRowSelect)) return;
    // Set first because CanEditShow, called from UpdateEdit, demands it.
    FEditorMode = true;
    UpdateEdit();
    // If the editor did not appear, for instance because the grid is not active, the mode is taken
    // back, so that a later update does not open it unasked.
    if (!FInplaceEdit || !FInplaceEdit->Visible()) FEditorMode = FOptions.Contains(goAlwaysShowEditor);
}

void TCustomGrid::HideEditor() {
    // Ends the editing mode, whereas HideEdit just removes the control. A cell scrolled out of
    // view uses HideEdit alone, and its editor comes back when the cell does.
    FEditorMode = false;
    HideEdit();
}

void TCustomGrid::HideEdit() {
    if (!FInplaceEdit || !FInplaceEdit->Visible()) return;
    // Must come before FEditCell is cleared, since that names the cell the text belongs to.
    UpdateText();
    FEditCell = TGridCoord{-1, -1};
    // Asked before hiding, as a hidden window cannot keep the focus; the focus then goes to the
    // grid so that the keyboard goes on working there.
    const bool hadFocus = FInplaceEdit->Focused();
    FInplaceEdit->SetVisible(false);
    if (hadFocus && CanFocus()) SetFocus();
}

// Brings the editor in line with the current state: creates, fills, places or hides it. It can be
// called after any change of position, size or options and does no harm when nothing has changed.
void TCustomGrid::UpdateEdit() {
    if (FOptions.Contains(goAlwaysShowEditor) && FOptions.Contains(goEditing)) FEditorMode = true;
    if (!CanEditShow()) {
        HideEdit();
        return;
    }
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        FInplaceEdit->SetParent(this);
    }
    // The window must exist before SelectAll below, which does nothing without one.
    FInplaceEdit->HandleNeeded();
    const TRect r = CellRect(FCurrent.X, FCurrent.Y);
    if (r.Width() <= 0 || r.Height() <= 0) {
        HideEdit();
        return;
    }
    // The contents are loaded only for another cell or a newly shown editor; a mere change of
    // place or size must not overwrite what the user is typing.
    if (!(FEditCell == FCurrent) || !FInplaceEdit->Visible()) {
        FEditCell = FCurrent;
        FInplaceEdit->UpdateContents();
        FInplaceEdit->SelectAll();
    }
    FInplaceEdit->Move(r);
}

void TCustomGrid::UpdateText() {
    // FEditCell is -1 while no cell is being edited, and an unmodified text is not written, so
    // SetEditText is not called for cells merely visited.
    if (!FInplaceEdit || FEditCell.X < 0 || !FInplaceEdit->Modified()) return;
    // Cleared before writing, so that a nested call from a SetEditText handler does not write
    // again, and so that SetCells finds the editor unmodified and may refresh it.
    FInplaceEdit->SetModified(false);
    SetEditText(FEditCell.X, FEditCell.Y, FInplaceEdit->Text());
}

// ===========================================================================
// TCustomDrawGrid

KW_IMPLEMENT_CLASS(TCustomDrawGrid)
void TCustomDrawGrid::DescribeClass(TClassBuilder<TCustomDrawGrid>& c) {
    c.Property("OnColumnMoved", &TCustomDrawGrid::OnColumnMoved);
    c.Property("OnDrawCell", &TCustomDrawGrid::OnDrawCell);
    c.Property("OnGetEditMask", &TCustomDrawGrid::OnGetEditMask);
    c.Property("OnGetEditText", &TCustomDrawGrid::OnGetEditText);
    c.Property("OnRowMoved", &TCustomDrawGrid::OnRowMoved);
    c.Property("OnSelectCell", &TCustomDrawGrid::OnSelectCell);
    c.Property("OnSetEditText", &TCustomDrawGrid::OnSetEditText);
    c.Property("OnTopLeftChanged", &TCustomDrawGrid::OnTopLeftChanged);
}

void TCustomDrawGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TCustomDrawGrid::SelectCell(int ACol, int ARow) {
    // Allowed unless the handler says otherwise.
    bool can = true;
    OnSelectCell(this, ACol, ARow, can);
    return can;
}

AnsiString TCustomDrawGrid::GetEditText(int ACol, int ARow) {
    // Stays empty when the handler supplies nothing.
    AnsiString text;
    OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const AnsiString& Value) {
    OnSetEditText(this, ACol, ARow, Value);
}

AnsiString TCustomDrawGrid::GetEditMask(int ACol, int ARow) {
    AnsiString mask;
    OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

void TCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex) { OnColumnMoved(this, FromIndex, ToIndex); }
void TCustomDrawGrid::RowMoved(int FromIndex, int ToIndex) { OnRowMoved(this, FromIndex, ToIndex); }
void TCustomDrawGrid::TopLeftChanged() {
    TCustomGrid::TopLeftChanged();
    OnTopLeftChanged(this);
}

KW_IMPLEMENT_CLASS(TDrawGrid)
void TDrawGrid::DescribeClass(TClassBuilder<TDrawGrid>&) {}

// ===========================================================================
// TStringGrid

class TStringGridStrings : public TStrings {
    KW_CLASS(TStringGridStrings, TStrings)
public:
    // A list of strings with no storage of its own: it looks at one column or row of the grid, and
    // every read and write goes to the grid's cells. It holds a plain pointer to the grid and is
    // of no use without it.
    TStringGridStrings(TStringGrid* AGrid, bool AColumn, int AIndex) : FGrid(AGrid), FColumn(AColumn), FIndex(AIndex) {}
    bool IsColumn() const { return FColumn; }
    int Index() const { return FIndex; }

    // A column has one string per row and a row one per column; the count follows the grid
    // whenever its size changes.
    int Count() const override { return FColumn ? FGrid->RowCount() : FGrid->ColCount(); }
    // The number of strings is fixed by the grid's size, so inserting and deleting are refused.
    void Insert(int, const AnsiString&) override { Refuse(); }
    void Delete(int) override { Refuse(); }
    // Empties texts and objects but leaves Count as it is, unlike a list that owns its lines.
    void Clear() override {
        for (int i = 0; i < Count(); ++i) {
            Put(i, AnsiString());
            PutObject(i, nullptr);
        }
    }
    // Copies the other list's lines into the cells, as many as fit; the rest are emptied.
    void Assign(TPersistent* Source) override {
        auto* src = dynamic_cast<TStrings*>(Source);
        if (!src) {
            TStrings::Assign(Source);
            return;
        }
        Clear();
        for (int i = 0; i < std::min(Count(), src->Count()); ++i) {
            Put(i, src->Strings(i));
            PutObject(i, src->Objects(i));
        }
    }

protected:
    // In a column view the list index is the row, in a row view it is the column.
    AnsiString Get(int i) const override { return FColumn ? FGrid->Cells(FIndex, i) : FGrid->Cells(i, FIndex); }
    void Put(int i, const AnsiString& S) override {
        if (FColumn)
            FGrid->SetCells(FIndex, i, S);
        else
            FGrid->SetCells(i, FIndex, S);
    }
    TObject* GetObject(int i) const override { return FColumn ? FGrid->Objects(FIndex, i) : FGrid->Objects(i, FIndex); }
    void PutObject(int i, TObject* AObject) override {
        if (FColumn)
            FGrid->SetObjects(FIndex, i, AObject);
        else
            FGrid->SetObjects(i, FIndex, AObject);
    }

private:
    [[noreturn]] static void Refuse() { throw EInvalidGridOperation("Cannot insert or delete rows from grid"); }
    TStringGrid* FGrid;
    bool FColumn;
    int FIndex;
};

KW_IMPLEMENT_CLASS(TStringGridStrings)
void TStringGridStrings::DescribeClass(TClassBuilder<TStringGridStrings>&) {}

KW_IMPLEMENT_CLASS(TStringGrid)
void TStringGrid::DescribeClass(TClassBuilder<TStringGrid>&) {}

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {
    // Cells are stored by row, FCells[row][column], and every row has ColCount entries;
    // SizeChanged keeps this true from here on.
    FCells.assign(static_cast<size_t>(RowCount()), std::vector<TCell>(static_cast<size_t>(ColCount())));
}

TStringGrid::~TStringGrid() = default;

const TStringGrid::TCell* TStringGrid::FindCell(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0) IndexOutOfRange();
    // Checks the store itself rather than the counts, so a read beyond it gives no cell instead of
    // failing; only negative indexes throw.
    if (ARow >= static_cast<int>(FCells.size()) || ACol >= static_cast<int>(FCells[static_cast<size_t>(ARow)].size()))
        return nullptr;
    return &FCells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
}

TStringGrid::TCell& TStringGrid::CellAt(int ACol, int ARow) {
    // Beyond the grid nothing can be kept: a write there would vanish or
    // reappear when the grid grows, so it is refused.
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) IndexOutOfRange();
    return FCells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
}

AnsiString TStringGrid::Cells(int ACol, int ARow) const {
    const TCell* cell = FindCell(ACol, ARow);
    return cell ? cell->Text : AnsiString();
}

void TStringGrid::SetCells(int ACol, int ARow, const AnsiString& Value) {
    TCell& cell = CellAt(ACol, ARow);
    // An unchanged text causes no repaint and leaves the editor alone.
    if (cell.Text == Value) return;
    cell.Text = Value;
    InvalidateCell(ACol, ARow);
    // An editor open on the cell shows the new text unless the user is typing there.
    if (FInplaceEdit && FInplaceEdit->Visible() && ACol == FCurrent.X && ARow == FCurrent.Y &&
        !FInplaceEdit->Modified())
        FInplaceEdit->UpdateContents();
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
    const TCell* cell = FindCell(ACol, ARow);
    return cell ? cell->Object : nullptr;
}

// No repaint, because the grid's own DrawCell shows only the text.
void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) { CellAt(ACol, ARow).Object = Value; }

TStringGridStrings* TStringGrid::View(bool Column, int Index) {
    if (Index < 0 || Index >= (Column ? ColCount() : RowCount())) IndexOutOfRange();
    // One view per column or row is made on first request and then reused. They are held by
    // unique_ptr, so pointers already handed out stay valid when the vector grows.
    for (auto& v : FViews)
        if (v->IsColumn() == Column && v->Index() == Index) return v.get();
    FViews.push_back(std::make_unique<TStringGridStrings>(this, Column, Index));
    return FViews.back().get();
}

// The list returned belongs to the grid: callers must not delete it, and writing to it changes the
// cells.
TStrings* TStringGrid::Cols(int Index) { return View(true, Index); }
TStrings* TStringGrid::Rows(int Index) { return View(false, Index); }
void TStringGrid::SetCols(int Index, TStrings* Value) { View(true, Index)->Assign(Value); }
void TStringGrid::SetRows(int Index, TStrings* Value) { View(false, Index)->Assign(Value); }

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
    // Texts keep their column and row; those outside the new size are lost, and new cells are
    // empty.
    FCells.resize(static_cast<size_t>(RowCount()));
    for (auto& row : FCells) row.resize(static_cast<size_t>(ColCount()));
    TCustomDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
    for (auto& row : FCells) {
        // Copied out first because the erase destroys it. Erase and insert run in the same order
        // as for the widths in MoveColumn, so text and width arrive at the same index.
        TCell cell = row[static_cast<size_t>(FromIndex)];
        row.erase(row.begin() + FromIndex);
        row.insert(row.begin() + ToIndex, cell);
    }
    TCustomDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
    // Moves the whole row vector, so the texts themselves are not copied.
    std::vector<TCell> row = std::move(FCells[static_cast<size_t>(FromIndex)]);
    FCells.erase(FCells.begin() + FromIndex);
    FCells.insert(FCells.begin() + ToIndex, std::move(row));
    TCustomDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    // Drawn before the inherited call, so that an OnDrawCell handler can paint over the text.
    if (DefaultDrawing()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    TCustomDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

AnsiString TStringGrid::GetEditText(int ACol, int ARow) {
    AnsiString text = Cells(ACol, ARow);
    // Calls the event directly, because the inherited version would start from an empty text; this
    // way the handler receives the cell's text and may change it.
    OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TStringGrid::SetEditText(int ACol, int ARow, const AnsiString& Value) {
    // Stored first, so a handler that reads the cell already finds the new text.
    SetCells(ACol, ARow, Value);
    TCustomDrawGrid::SetEditText(ACol, ARow, Value);
}

// ===========================================================================
// TInplaceEdit

KW_IMPLEMENT_CLASS(TInplaceEdit)
void TInplaceEdit::DescribeClass(TClassBuilder<TInplaceEdit>&) {}

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csDoubleClicks};
    // Hidden until Move places it over a cell, and left out of the tab order because the grid
    // decides when it gets the focus.
    FVisible = false;
    FTabStop = false;
    FColor = clWindow;
    FParentColor = false;
    Ctl3D = false;
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterEditClass();
    CreateSubClass(Params, "EDIT");
    // ES_AUTOHSCROLL lets a text longer than the cell scroll sideways while typing.
    Params.Style |= ES_AUTOHSCROLL | WS_CLIPSIBLINGS;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TInplaceEdit::CreateWnd() {
    TWinControl::CreateWnd();
    // Font, length limit and modified flag may have been set before there was a window, so the new
    // edit control is told about them here.
    SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
    SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    SendMessage(FHandle, EM_SETMODIFY, FModified ? 1 : 0, 0);
}

bool TInplaceEdit::Modified() const {
    // Once there is a window the edit control keeps the flag, since typing sets it there;
    // FModified serves only before that.
    if (WindowHandle()) return SendMessage(WindowHandle(), EM_GETMODIFY, 0, 0) != 0;
    return FModified;
}

void TInplaceEdit::SetModified(bool Value) {
    FModified = Value;
    if (FHandle) SendMessage(FHandle, EM_SETMODIFY, Value ? 1 : 0, 0);
}

void TInplaceEdit::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
    if (FHandle) SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TInplaceEdit::SelectAll() {
    if (FHandle) SendMessage(FHandle, EM_SETSEL, 0, -1);
}

void TInplaceEdit::Deselect() {
    // Positions beyond the text put the caret at its end with nothing selected.
    if (FHandle) SendMessage(FHandle, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
}

void TInplaceEdit::GetSel(int& Start, int& End) const {
    // Without a window both ends are reported as 0.
    DWORD s = 0, e = 0;
    if (WindowHandle())
        SendMessage(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    Start = static_cast<int>(s);
    End = static_cast<int>(e);
}

void TInplaceEdit::Move(const TRect& Rect) {
    SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    if (!Visible()) SetVisible(true);
    // Takes the focus only from the grid itself, so an editor that is always shown does not pull
    // it away from another control.
    if (FGrid && FGrid->Focused() && CanFocus()) SetFocus();
}

void TInplaceEdit::UpdateContents() {
    // Reads the grid's current cell, so FEditCell must already name that cell; UpdateEdit sets it
    // just before calling.
    if (!FGrid) return;
    SetMaxLength(FGrid->GetEditLimit());
    FEditMask = FGrid->GetEditMask(FGrid->Col(), FGrid->Row());
    SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
    // Loading a text is not an edit. With the flag cleared UpdateText writes nothing, which is how
    // Esc in the grid's KeyDown discards what was typed.
    SetModified(false);
}

void TInplaceEdit::SendToGrid(Word& Key, TShiftState Shift) {
    if (FGrid) FGrid->KeyDown(Key, Shift);
    // The key is used up in any case, so the edit control does not act on it as well.
    Key = 0;
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    // The caret at a side of the text (or the whole text selected) lets the
    // arrow towards that side move on to the next cell. Home and End belong
    // to the text: only with Ctrl do they move to the grid's first or last
    // cell, so that the keys typed next never land in another cell.
    int start = 0, end = 0;
    GetSel(start, end);
    const int length = GetTextLen();
    // For the text abc: a caret at 0 is the left side, at 3 the right side, at 1 neither, and with
    // 0 to 3 selected it is both. An empty text also counts as both, so arrows pass straight
    // through.
    const bool leftSide = start == 0 && (end == 0 || end == length);
    const bool rightSide = end == length && (start == 0 || start == end);
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: SendToGrid(Key, Shift); break;
    case VK_TAB:
        // Combinations with Alt are left to the system.
        if (!Shift.Contains(ssAlt)) SendToGrid(Key, Shift);
        break;
    case VK_LEFT:
        if (leftSide) SendToGrid(Key, Shift);
        break;
    case VK_RIGHT:
        if (rightSide) SendToGrid(Key, Shift);
        break;
    case VK_HOME:
    case VK_END:
        if (ctrl) SendToGrid(Key, Shift);
        break;
    case VK_F2:
        // Removes the selection made when the cell was loaded and puts the caret at the end, so
        // typing adds to the text instead of replacing it.
        Deselect();
        Key = 0;
        break;
    case VK_DELETE:
        // Delete produces no character, so the check made in KeyPress would not catch it.
        if (FGrid && !FGrid->CanEditModify()) Key = 0;
        break;
    default: break;
    }
}

void TInplaceEdit::KeyPress(char& Key) {
    // The grid's KeyPress (and its OnKeyPress) sees every character first.
    if (FGrid) FGrid->KeyPress(Key);
    if (Key == 0) return;
    TWinControl::KeyPress(Key);
    if (Key == 0) return;
    const auto ch = static_cast<unsigned char>(Key);
    // Printable characters alone are put to the grid; Backspace and the clipboard keys pass on to
    // the check below.
    if (ch >= 32 && FGrid && !FGrid->CanEditAcceptKey(Key)) {
        Key = 0;
        MessageBeep(0);
        return;
    }
    // The grid has already seen these; a single-line edit control has no use for them and would
    // beep.
    if (Key == '\t' || Key == '\x1b' || Key == '\r') {
        Key = 0;
        return;
    }
    // 8 is Backspace, 22 is Ctrl+V and 24 is Ctrl+X, which change the text. Ctrl+C, 3, is not
    // listed, so copying still works in a grid that cannot be modified.
    if ((ch == 8 || ch == 22 || ch == 24 || ch >= 32) && FGrid && !FGrid->CanEditModify()) Key = 0;
}

void TInplaceEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Enter and Esc end the edit before they can reach a default or
        // cancel button: the button would act on a cell not yet written.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        // With goTabs the Tab key comes to KeyDown, which hands it to the grid to move to the next
        // cell.
        if (FGrid && FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        return;
    // Notifications from the edit control end here and do not reach the inherited handling.
    case CN_COMMAND: return;
    default: break;
    }
    TWinControl::Dispatch(Message);
}
