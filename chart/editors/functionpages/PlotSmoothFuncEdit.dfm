object SmoothFuncEditor: TSmoothFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 220
  ClientHeight = 70
  object CBInterp: TCheckBox
    Left = 8
    Top = 8
    Width = 140
    Height = 20
    Caption = '&Interpolate'
    OnClick = CBInterpClick
  end
  object Label1: TLabel
    Left = 8
    Top = 40
    Width = 84
    Height = 16
    Caption = '&Factor:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 96
    Top = 36
    Width = 56
    Height = 24
    Text = '1'
    OnChange = CBInterpClick
  end
  object UpDown1: TUpDown
    Left = 152
    Top = 36
    Width = 17
    Height = 24
    Associate = Edit1
    Min = 1
    Max = 1000
    Position = 1
  end
end
