object MACDFuncEditor: TMACDFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 290
  ClientHeight = 110
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 80
    Height = 16
    Caption = 'Period &1:'
    FocusControl = ENum
  end
  object ENum: TEdit
    Left = 96
    Top = 8
    Width = 56
    Height = 24
    Text = '0'
    OnChange = ENumChange
  end
  object UpDown1: TUpDown
    Left = 152
    Top = 8
    Width = 17
    Height = 24
    Associate = ENum
    Min = 0
    Max = 30000
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Width = 80
    Height = 16
    Caption = 'Period &2:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 96
    Top = 40
    Width = 56
    Height = 24
    Text = '0'
    OnChange = ENumChange
  end
  object UpDown2: TUpDown
    Left = 152
    Top = 40
    Width = 17
    Height = 24
    Associate = Edit1
    Min = 0
    Max = 30000
  end
  object Label3: TLabel
    Left = 8
    Top = 76
    Width = 80
    Height = 16
    Caption = 'Period &3:'
    FocusControl = Edit2
  end
  object Edit2: TEdit
    Left = 96
    Top = 72
    Width = 56
    Height = 24
    Text = '0'
    OnChange = ENumChange
  end
  object UpDown3: TUpDown
    Left = 152
    Top = 72
    Width = 17
    Height = 24
    Associate = Edit2
    Min = 0
    Max = 30000
  end
  object BHistogram: TButtonPen
    Left = 180
    Top = 8
    Width = 100
    Height = 25
    Caption = '&Histogram...'
  end
  object BMACD: TButtonPen
    Left = 180
    Top = 40
    Width = 100
    Height = 25
    Caption = '&MACD...'
  end
  object BMACDExp: TButtonPen
    Left = 180
    Top = 72
    Width = 100
    Height = 25
    Caption = '&Exp. Line...'
  end
end
