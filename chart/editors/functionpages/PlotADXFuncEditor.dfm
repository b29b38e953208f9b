object ADXFuncEditor: TADXFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 290
  ClientHeight = 72
  Align = alClient
  OnCloseQuery = FormCloseQuery
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 84
    Height = 16
    Caption = '&Period:'
    FocusControl = EPeriod
  end
  object EPeriod: TEdit
    Left = 96
    Top = 8
    Width = 56
    Height = 24
    Text = '2'
    OnChange = EPeriodChange
  end
  object UDPeriod: TUpDown
    Left = 152
    Top = 8
    Width = 17
    Height = 24
    Associate = EPeriod
    Min = 2
    Max = 32767
    Position = 2
  end
  object BUp: TButtonPen
    Left = 180
    Top = 8
    Width = 100
    Height = 25
    Caption = '&Up...'
  end
  object BDown: TButtonPen
    Left = 180
    Top = 40
    Width = 100
    Height = 25
    Caption = '&Down...'
  end
end
