object CLVFuncEditor: TCLVFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 290
  ClientHeight = 72
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 96
    Height = 16
    Caption = '&Volume series:'
    FocusControl = CBVolume
  end
  object CBVolume: TComboFlat
    Left = 110
    Top = 8
    Width = 160
    Height = 24
    Style = csDropDownList
    OnChange = CBVolumeChange
  end
  object CBAccumulate: TCheckBox
    Left = 110
    Top = 40
    Width = 140
    Height = 20
    Caption = '&Accumulate'
    OnClick = CBVolumeChange
  end
end
