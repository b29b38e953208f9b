object BollingerFuncEditor: TBollingerFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 290
  ClientHeight = 100
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 84
    Height = 16
    Caption = '&Period:'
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
  object CheckBox1: TCheckBox
    Left = 8
    Top = 40
    Width = 140
    Height = 20
    Caption = '&Exponential'
    OnClick = ENumChange
  end
  object Label2: TLabel
    Left = 8
    Top = 72
    Width = 84
    Height = 16
    Caption = '&Deviation:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 96
    Top = 68
    Width = 72
    Height = 24
    Text = '0'
    OnChange = ENumChange
  end
  object ButtonPen1: TButtonPen
    Left = 180
    Top = 8
    Width = 100
    Height = 25
    Caption = '&Upper...'
  end
  object ButtonPen2: TButtonPen
    Left = 180
    Top = 40
    Width = 100
    Height = 25
    Caption = '&Lower...'
  end
end
