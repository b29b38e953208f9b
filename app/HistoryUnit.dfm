object HistoryForm: THistoryForm
  Left = 200
  Top = 120
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'History'
  ClientWidth = 695
  ClientHeight = 442
  Position = poDesigned
  OnCreate = FormCreate
  object HGrid: TStringGrid
    Left = 0
    Top = 0
    Width = 695
    Height = 442
    Align = alClient
    Color = clBtnFace
    ColCount = 2
    DefaultDrawing = False
    FixedCols = 1
    RowCount = 2
    FixedRows = 1
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
    OnDrawCell = HGridDrawCell
    OnMouseUp = HGridMouseUp
  end
  object PopupMenu1: TPopupMenu
    object Delete1: TMenuItem
      Caption = 'Delete'
      OnClick = Delete1Click
    end
  end
end
