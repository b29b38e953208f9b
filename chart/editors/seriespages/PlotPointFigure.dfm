object PointFigureEditor: TPointFigureEditor
  Left = 300
  Top = 200
  Caption = 'Point and Figure'
  ClientWidth = 260
  ClientHeight = 80
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 110
    Height = 16
    Caption = '&Box size:'
    FocusControl = EBoxSize
  end
  object EBoxSize: TEdit
    Left = 126
    Top = 8
    Width = 80
    Height = 24
    Text = '1'
    OnChange = EBoxSizeChange
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Width = 110
    Height = 16
    Caption = '&Reversal amount:'
    FocusControl = EReversal
  end
  object EReversal: TEdit
    Left = 126
    Top = 40
    Width = 80
    Height = 24
    Text = '3'
    OnChange = EReversalChange
  end
end
