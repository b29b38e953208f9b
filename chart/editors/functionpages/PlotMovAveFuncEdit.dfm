object MovAveFuncEditor: TMovAveFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 260
  ClientHeight = 80
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 60
    Height = 16
    Caption = '&Period:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 76
    Top = 8
    Width = 56
    Height = 24
    Text = '1'
    OnChange = Edit1Change
  end
  object UpDown1: TUpDown
    Left = 132
    Top = 8
    Width = 17
    Height = 24
    Associate = Edit1
    Min = 1
    Max = 32767
    Position = 1
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Width = 60
    Height = 16
    Caption = '&Average:'
    FocusControl = CBStyle
  end
  object CBStyle: TComboFlat
    Left = 76
    Top = 40
    Width = 150
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Normal'
      'Weighted'
      'Weighted by Index')
    OnChange = CBStyleChange
  end
end
