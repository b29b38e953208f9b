object VectorSeriesEditor: TVectorSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Vector'
  ClientWidth = 300
  ClientHeight = 140
  OnCreate = FormCreate
  OnShow = FormShow
  object BStart: TButtonPen
    Left = 8
    Top = 6
    Width = 100
    Height = 25
    Caption = '&Start...'
  end
  object CBStart: TCheckBox
    Left = 116
    Top = 10
    Width = 110
    Height = 20
    Caption = 'Default color'
    OnClick = CBStartClick
  end
  object BEnd: TButtonPen
    Left = 8
    Top = 38
    Width = 100
    Height = 25
    Caption = '&End...'
  end
  object CBEnd: TCheckBox
    Left = 116
    Top = 42
    Width = 110
    Height = 20
    Caption = 'Default color'
    OnClick = CBEndClick
  end
  object Label1: TLabel
    Left = 8
    Top = 78
    Width = 90
    Height = 16
    Caption = 'Arrow &Width:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 100
    Top = 74
    Width = 50
    Height = 24
    Text = '4'
    OnChange = Edit1Change
  end
  object UDWidth: TUpDown
    Left = 150
    Top = 74
    Width = 17
    Height = 24
    Associate = Edit1
    Min = 1
    Max = 1000
    Position = 4
    Thousands = False
  end
  object Label2: TLabel
    Left = 8
    Top = 108
    Width = 90
    Height = 16
    Caption = 'Arrow &Height:'
    FocusControl = Edit2
  end
  object Edit2: TEdit
    Left = 100
    Top = 104
    Width = 50
    Height = 24
    Text = '4'
    OnChange = Edit2Change
  end
  object UDHeight: TUpDown
    Left = 150
    Top = 104
    Width = 17
    Height = 24
    Associate = Edit2
    Min = 1
    Max = 1000
    Position = 4
    Thousands = False
  end
end
