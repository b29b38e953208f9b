object CCIFuncEditor: TCCIFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 220
  ClientHeight = 72
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 84
    Height = 16
    Caption = '&Constant:'
    FocusControl = EConst
  end
  object EConst: TEdit
    Left = 96
    Top = 8
    Width = 80
    Height = 24
    Text = '0.015'
    OnChange = EConstChange
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Width = 84
    Height = 16
    Caption = '&Period:'
    FocusControl = EPeriod
  end
  object EPeriod: TEdit
    Left = 96
    Top = 40
    Width = 56
    Height = 24
    Text = '20'
    OnChange = EConstChange
  end
  object UDPeriod: TUpDown
    Left = 152
    Top = 40
    Width = 17
    Height = 24
    Associate = EPeriod
    Min = 1
    Max = 10000
    Position = 20
  end
end
