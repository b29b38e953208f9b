// Grids: the grid controls. TCustomGrid lays out a table of cells in fixed
// and scrolling parts, scrolls, selects, sizes and moves columns and rows, runs
// the in-place editor and paints in steps a descendant may take over;
// TCustomDrawGrid hands the drawing of each cell to OnDrawCell; TStringGrid
// keeps a text and an object per cell; TInplaceEdit is the editor shown over
// the current cell.
#pragma once

#include "platform/win/Controls.h"
#include "platform/rtl/SysUtils.h"

#include <functional>
#include <memory>
#include <vector>

class TInplaceEdit;
class TStringGrid;
class TStrings;

class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

enum TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking
};
KW_ENUM_INFO(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
             goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs,
             goRowSelect, goAlwaysShowEditor, goThumbTracking)
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
KW_ENUM_INFO(TGridDrawStateFlag, gdSelected, gdFocused, gdFixed)
using TGridDrawState = TSet<TGridDrawStateFlag>;


enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells, corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    TGridCoord TopLeft() const { return {Left, Top}; }
    TGridCoord BottomRight() const { return {Right, Bottom}; }
    bool Contains(int ACol, int ARow) const { return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom; }
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// Where the cells of one direction lie on screen for the current scroll
// position: the fixed cells from 0, then the scrolling cells from
// FixedBoundary on, each followed by a line of EffectiveLineWidth.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;         // end of the fixed cells and their lines
    int GridBoundary = 0;          // end of the last visible cell and its line
    int GridExtent = 0;            // the client width or height
    int LastFullVisibleCell = 0;   // the last cell shown completely
    int FullVisBoundary = 0;       // end of that cell and its line
    int FixedCellCount = 0;
    int FirstGridCell = 0;         // the first scrolling cell shown (LeftCol or TopRow)
    int GridCellCount = 0;         // all cells of the direction
    std::function<int(int)> GetExtent;   // width or height of a cell
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

using TDrawCellEvent = TClosure<TObject*, int, int, TRect, TGridDrawState>;
using TSelectCellEvent = TClosure<TObject*, int, int, bool&>;
using TGetEditEvent = TClosure<TObject*, int, int, AnsiString&>;
using TSetEditEvent = TClosure<TObject*, int, int, AnsiString>;
using TMovedEvent = TClosure<TObject*, int, int>;

class TCustomGrid : public TCustomControl {
    KW_CLASS(TCustomGrid, TCustomControl)
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;
    TRect GetClientRect() const override;

    // --- size ---
    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    // Setting a default gives every column (row) that width (height).
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);

    // --- position and selection ---
    // Setting Col or Row asks SelectCell, moves the selection to the cell and
    // scrolls it into view; out of range raises EInvalidGridOperation.
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    // The selected block; setting it asks nothing and does not scroll.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    // Scrolling cells shown completely.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // --- geometry ---
    // The cell's rectangle in client coordinates without its lines; empty when
    // the cell is not shown.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point; -1, -1 outside the cells.
    TGridCoord MouseCoord(int X, int Y) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid() { Invalidate(); }

    // --- editor ---
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    void ShowEditor();
    // Hides the editor after writing its text back.
    void HideEditor();
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

    TGridState GridState() const { return FGridState; }
    void DefineProperties(TFiler* Filer) override;

protected:
    friend class TInplaceEdit;

    // --- cells ---
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) = 0;
    // Asked before the current cell moves to (ACol, ARow); false keeps it.
    virtual bool SelectCell(int ACol, int ARow);
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void TopLeftChanged();
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    // Moves a column (row) to another index, the others shifting up or down.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);

    // --- editing ---
    virtual bool CanEditShow();
    virtual bool CanEditModify();
    virtual bool CanEditAcceptKey(char Key);
    virtual AnsiString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const AnsiString& Value);
    virtual AnsiString GetEditMask(int ACol, int ARow);
    virtual int GetEditLimit();
    virtual TInplaceEdit* CreateEditor();
    // Puts the editor over the current cell with the cell's text.
    void UpdateEdit();
    // Writes the editor's text to the cell it was opened on, when changed.
    void UpdateText();

    // --- painting, step by step (Paint runs them in this order) ---
    void Paint() override;
    virtual void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;
    // Lines of the fixed corner, the fixed row band, the fixed column band and
    // the scrolling area.
    virtual void PaintGridLines(const TGridDrawInfo& DrawInfo);
    // The cells of the four areas.
    virtual void PaintCellAreas(const TGridDrawInfo& DrawInfo);
    // The focus rectangle around the selected row of a row-selecting grid.
    virtual void PaintRowSelectFocus(const TGridDrawInfo& DrawInfo);
    // The client area right of and below the last cells.
    virtual void PaintRemainder(const TGridDrawInfo& DrawInfo);
    // One area's lines as one poly-polyline, starting at cell (StartCol,
    // StartRow) and position (Left, Top), up to (Right, Bottom). A direction
    // whose option is off is drawn in BkColor. Wider lines use a geometric pen.
    void DrawGridLines(const TGridDrawInfo& DrawInfo, bool DoHorz, bool DoVert, int StartCol, int StartRow,
                       const TRect& Bounds, TColor LineColor, TColor BkColor);
    // One area's cells: from cell (StartCol, StartRow) at (StartX, StartY) up
    // to (StopX, StopY), with AreaColor behind and IncludeState added.
    virtual void DrawCellArea(const TGridDrawInfo& DrawInfo, int StartCol, int StartRow, int StartX, int StartY,
                              int StopX, int StopY, TColor AreaColor, TGridDrawState IncludeState);
    // The raised edges of a fixed cell drawn by default.
    virtual void DrawFixedCellEdges(const TRect& ARect);
    // The state a cell is drawn with (fixed excluded).
    TGridDrawState CellDrawState(int ACol, int ARow) const;
    // The grid is its form's active control (or holds the focus without a form).
    bool IsActiveControl() const;
    TColor NormalLineColor() const;

    // --- input ---
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void DoExit() override;

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;

    // Moves the current cell (asking SelectCell); MoveAnchor also collapses
    // the selection; Show scrolls the cell into view.
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveAnchor(const TGridCoord& NewAnchor);
    void ClampInView(const TGridCoord& Coord);
    void MoveTopLeft(int ALeft, int ATop);
    // The largest LeftCol and TopRow that still fill the client.
    TGridCoord MaxTopLeft() const;
    void UpdateScrollRange();
    void UpdateScrollPos();
    void ScrollBarMessage(bool Horizontal, int Code, int Pos);

    TGridCoord FCurrent;
    TGridCoord FAnchor;
    TGridCoord FTopLeft;
    TGridState FGridState = gsNormal;
    TInplaceEdit* FInplaceEdit = nullptr;
    // The visible part of the cells (ALeft, ATop)..(ARight, ABottom) in client
    // coordinates; empty when none of them shows.
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;

private:
    void SetAxisCount(bool Columns, int Value);
    void InvalidateRect(const TGridRect& Cells);
    void SelectionMoved(const TGridRect& OldSel);
    bool CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs) const;
    void DrawSizingLine();
    void HideEdit();
    void CommitEditor();

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    std::vector<int> FColWidths;     // empty: all DefaultColWidth
    std::vector<int> FRowHeights;
    TColor FFixedColor = clBtnFace;
    TGridOptions FOptions;
    TScrollStyle FScrollBars = ssBoth;
    TBorderStyle FBorderStyle = bsSingle;
    bool FDefaultDrawing = true;
    bool FEditorMode = false;
    TGridCoord FEditCell{-1, -1};    // the cell the editor was opened on
    int FSizingIndex = 0;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FMoveIndex = 0;
    int FMovePos = 0;
    bool FUpdatingScrollBars = false;
};

// A grid whose cells are drawn by OnDrawCell.
class TCustomDrawGrid : public TCustomGrid {
    KW_CLASS(TCustomDrawGrid, TCustomGrid)
public:
    explicit TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditText;
    TGetEditEvent OnGetEditMask;
    TSetEditEvent OnSetEditText;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TNotifyEvent OnTopLeftChanged;

protected:
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    AnsiString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const AnsiString& Value) override;
    AnsiString GetEditMask(int ACol, int ARow) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
    KW_CLASS(TDrawGrid, TCustomDrawGrid)
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

// One column or one row of a string grid as a string list: Strings[i] and
// Objects[i] are the cells along it, Count its length.
class TStringGridStrings;

// A grid of texts, one per cell, with an object pointer beside each text.
class TStringGrid : public TCustomDrawGrid {
    KW_CLASS(TStringGrid, TCustomDrawGrid)
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    AnsiString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const AnsiString& Value);
    TObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* Value);
    // Live views of one column (row); assigning to them writes the cells.
    TStrings* Cols(int Index);
    TStrings* Rows(int Index);
    void SetCols(int Index, TStrings* Value);
    void SetRows(int Index, TStrings* Value);

protected:
    friend class TStringGridStrings;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    AnsiString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const AnsiString& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;

private:
    struct TCell {
        AnsiString Text;
        TObject* Object = nullptr;
    };
    const TCell* FindCell(int ACol, int ARow) const;
    TCell& CellAt(int ACol, int ARow);
    TStringGridStrings* View(bool Column, int Index);
    // Rows of cells, each as long as ColCount.
    std::vector<std::vector<TCell>> FCells;
    std::vector<std::unique_ptr<TStringGridStrings>> FViews;
};

// The editor a grid shows over its current cell, a one-line edit on the
// "EDIT" window class. Keys for moving between cells go on to the grid;
// characters pass the grid's KeyPress (its OnKeyPress may drop them) and then
// the editor's own before they are typed. Its text reaches the cell only when
// the edit is committed (Enter, leaving the cell or the grid); Esc puts the
// cell's text back and writes nothing.
class TInplaceEdit : public TWinControl {
    KW_CLASS(TInplaceEdit, TWinControl)
public:
    explicit TInplaceEdit(TComponent* AOwner);

    TCustomGrid* Grid() const { return FGrid; }
    // Whether the text was changed by typing since the cell's text was loaded.
    bool Modified() const;
    void SetModified(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    AnsiString EditMask() const { return FEditMask; }
    void SetEditMask(const AnsiString& Value) { FEditMask = Value; }
    void SelectAll();
    // Leaves the caret at the end of the text.
    void Deselect();

    // Shows the editor over Rect (client coordinates of the grid) and focuses
    // it when the grid has the focus.
    void Move(const TRect& Rect);
    void UpdateLoc(const TRect& Rect) { Move(Rect); }
    // Loads the current cell's text, mask and limit from the grid.
    virtual void UpdateContents();

protected:
    friend class TCustomGrid;
    void SetGrid(TCustomGrid* Value) { FGrid = Value; }
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Dispatch(TMessage& Message) override;
    // Hands the key to the grid and clears it.
    void SendToGrid(Word& Key, TShiftState Shift);

private:
    void GetSel(int& Start, int& End) const;
    TCustomGrid* FGrid = nullptr;
    bool FModified = false;
    int FMaxLength = 0;
    AnsiString FEditMask;
};
