object OBVFuncEditor: TOBVFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 290
  ClientHeight = 44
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
end
