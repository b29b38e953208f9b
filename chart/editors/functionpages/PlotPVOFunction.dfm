object PVOFuncEditor: TPVOFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 220
  ClientHeight = 100
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 84
    Height = 16
    Caption = '&Period 1:'
    FocusControl = EPeriod
  end
  object EPeriod: TEdit
    Left = 96
    Top = 8
    Width = 56
    Height = 24
    Text = '12'
    OnChange = EPeriodChange
  end
  object UDPeriod: TUpDown
    Left = 152
    Top = 8
    Width = 17
    Height = 24
    Associate = EPeriod
    Min = 1
    Max = 10000
    Position = 12
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Width = 84
    Height = 16
    Caption = 'P&eriod 2:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 96
    Top = 40
    Width = 56
    Height = 24
    Text = '26'
    OnChange = EPeriodChange
  end
  object UDPeriod2: TUpDown
    Left = 152
    Top = 40
    Width = 17
    Height = 24
    Associate = Edit1
    Min = 1
    Max = 10000
    Position = 26
  end
  object CBPercent: TCheckBox
    Left = 8
    Top = 72
    Width = 140
    Height = 20
    Caption = 'Pe&rcentage'
    Checked = True
    OnClick = EPeriodChange
  end
end
